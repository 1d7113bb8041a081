// Row and table locks between two sessions: NOWAIT, waiting until the holder ends, deadlocks.
#include "LockWait.h"
#include "ServerFixture.h"

#include "engine/server/DatabaseState.h"

#include <future>
#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

class Locking : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        first = logon("plom", "plom");
        exec(*first, "create table t (id number primary key, a number)");
        exec(*first, "insert into t values (1, 1)");
        exec(*first, "insert into t values (2, 2)");
        first->commit();
        second = logon("system", "manager");
    }

    // Returns once `session` waits for a lock; the lock manager tells, no clock involved.
    void awaitWaiting(Session& session) {
        auto& locks = db_->state().locks();
        while (!locks.isWaiting(session.sessionId())) std::this_thread::yield();
    }

    bool waits(Session& session, std::future<int>& statement) {
        return enginetest::waitsForLock(db_->state().locks(), session.sessionId(), statement);
    }

    static std::future<int> runAsync(Session& session, std::string sql) {
        return std::async(std::launch::async, [&session, sql] { return errorOf(session, sql); });
    }

    std::unique_ptr<Session> first;
    std::unique_ptr<Session> second;
};

TEST_F(Locking, NowaitOnLockedRowOrTableFailsWithResourceBusy) {
    exec(*first, "update t set a = 10 where id = 1");
    const char* statements[] = {
        "select * from plom.t where id = 1 for update nowait",
        "lock table plom.t in exclusive mode nowait",
        "lock table plom.t in share mode nowait",
    };
    for (const char* sql : statements) EXPECT_EQ(errorOf(*second, sql), 54) << sql;
    // Other rows and compatible modes stay free.
    EXPECT_EQ(errorOf(*second, "select * from plom.t where id = 2 for update nowait"), 0);
    EXPECT_EQ(errorOf(*second, "lock table plom.t in row share mode nowait"), 0);
}

// Rows a session inserted are its own until it ends, one by one or as a run of many.
TEST_F(Locking, InsertedRowsAreLockedUntilTheTransactionEnds) {
    exec(*first, "insert into t values (3, 3)");
    exec(*first, "begin for i in 4 .. 50 loop insert into t values (i, i); end loop; end;");
    for (const char* sql : {"select * from plom.t where id = 3 for update nowait", "select * from plom.t where id = 27 for update nowait",
                            "select * from plom.t where id = 50 for update nowait"})
        EXPECT_EQ(errorOf(*second, sql), 54) << sql;
    EXPECT_EQ(errorOf(*second, "select * from plom.t where id = 2 for update nowait"), 0);
    first->commit();
    EXPECT_EQ(errorOf(*second, "select * from plom.t where id = 27 for update nowait"), 0);
}

// A statement that fails gives back the row locks it took, and only those: a row its session
// held before stays held, though the statement touched it again.
TEST_F(Locking, FailedStatementGivesBackOnlyTheLocksItTook) {
    exec(*first, "insert into t values (3, 3)");
    first->commit();
    exec(*first, "update t set a = 10 where id = 1");
    // Rows 1 and 2 are locked before row 3 fails.
    EXPECT_EQ(errorOf(*first, "update t set a = 10 / (3 - id)"), 1476);
    EXPECT_EQ(errorOf(*second, "select * from plom.t where id = 1 for update nowait"), 54);
    EXPECT_EQ(errorOf(*second, "select * from plom.t where id = 2 for update nowait"), 0);
    second->rollback();
    first->rollback();
    EXPECT_EQ(errorOf(*second, "select * from plom.t where id = 1 for update nowait"), 0);
}

// SQLite would give a new row the row id of the table's last row once that row is deleted; the
// deleting session still holds that id, so the insert would wait for it (two such sessions
// deadlocked). A new row gets an id no row of the table had.
TEST_F(Locking, InsertDoesNotWaitForAnotherSessionsDeletedLastRow) {
    exec(*first, "delete from t where id = 2");
    auto insert = runAsync(*second, "insert into plom.t values (3, 3)");
    const bool waited = waits(*second, insert);
    first->rollback();
    EXPECT_FALSE(waited) << "the insert waited for the deleting session";
    EXPECT_EQ(insert.get(), 0);
    second->commit();
    EXPECT_EQ(rows(*first, "select id from t order by id"), (std::vector<std::string>{"1", "2", "3"}));
}

// Where the key is the row's id, a key another session deleted is held by that session's row
// lock: an insert of it waits, as Oracle's does on the key, and fails once the delete is undone
// (no second row with the key comes back).
TEST_F(Locking, InsertOfAKeyAnotherSessionDeletedWaitsForTheOutcome) {
    exec(*first, "create table k (id number(10) primary key, a number)");
    exec(*first, "insert into k values (5, 5)");
    first->commit();
    for (bool commit : {false, true}) {
        exec(*first, "delete from k where id = 5");
        auto insert = runAsync(*second, "insert into plom.k values (5, 6)");
        awaitWaiting(*second);
        if (commit) first->commit();
        else first->rollback();
        EXPECT_EQ(insert.get(), commit ? 0 : 1) << "commit " << commit;
        second->commit();
        EXPECT_EQ(rows(*first, "select a from k where id = 5"), std::vector<std::string>{commit ? "6" : "5"});
    }
}

TEST_F(Locking, ExclusiveTableLockMakesOthersWaitForItOrFail) {
    exec(*first, "lock table t in exclusive mode");
    EXPECT_EQ(errorOf(*second, "lock table plom.t in row exclusive mode nowait"), 54);
    auto update = runAsync(*second, "update plom.t set a = a + 1 where id = 2");
    awaitWaiting(*second);
    first->commit();
    EXPECT_EQ(update.get(), 0);
    EXPECT_EQ(rows(*second, "select a from plom.t where id = 2"), std::vector<std::string>{"3"});
}

// A statement asks for its own table's lock once; a row its trigger changes in another table
// still asks for that table's.
TEST_F(Locking, TriggerRowsInAnotherTableWaitForThatTablesLock) {
    exec(*first, "create table trail (id number, note varchar2(10))");
    exec(*first, "create trigger t_trail after update on t for each row begin insert into trail values (:new.id, 'u'); end;");
    exec(*first, "grant all on t to system");
    exec(*first, "lock table trail in exclusive mode");
    auto update = runAsync(*second, "update plom.t set a = a + 1 where id = 2");
    EXPECT_TRUE(waits(*second, update));
    first->commit();
    EXPECT_EQ(update.get(), 0);
    second->commit();
    EXPECT_EQ(rows(*first, "select id || note from trail"), std::vector<std::string>{"2u"});
}

TEST_F(Locking, WaitingUpdateProceedsAfterTheHolderCommits) {
    exec(*first, "update t set a = 10 where id = 1");
    auto update = runAsync(*second, "update plom.t set a = a + 1 where id = 1");
    awaitWaiting(*second);
    first->commit();
    EXPECT_EQ(update.get(), 0);
    second->commit();
    // The waiter ran again after the commit and saw the committed value.
    EXPECT_EQ(rows(*first, "select a from t where id = 1"), std::vector<std::string>{"11"});
}

TEST_F(Locking, WaitingUpdateProceedsAfterTheHolderRollsBack) {
    exec(*first, "update t set a = 10 where id = 1");
    auto update = runAsync(*second, "update plom.t set a = a + 1 where id = 1");
    awaitWaiting(*second);
    first->rollback();
    EXPECT_EQ(update.get(), 0);
    EXPECT_EQ(rows(*first, "select a from t where id = 1"), std::vector<std::string>{"2"});
}

TEST_F(Locking, DeadlockIsReportedToTheSessionThatClosesTheCycle) {
    exec(*first, "update t set a = 10 where id = 1");
    exec(*second, "update plom.t set a = 20 where id = 2");
    auto firstWaits = runAsync(*first, "update t set a = 11 where id = 2");
    awaitWaiting(*first);
    EXPECT_EQ(errorOf(*second, "update plom.t set a = 21 where id = 1"), 60);
    // The victim's transaction stays; ending it lets the other session go on.
    second->rollback();
    EXPECT_EQ(firstWaits.get(), 0);
    first->commit();
    EXPECT_EQ(rows(*first, "select id, a from t order by id"), (std::vector<std::string>{"1|10", "2|11"}));
}

TEST_F(Locking, SelectForUpdateHoldsRowsUntilCommit) {
    EXPECT_EQ(rows(*first, "select id from t where id = 2 for update").size(), 1u);
    auto update = runAsync(*second, "update plom.t set a = 0 where id = 2");
    awaitWaiting(*second);
    first->commit();
    EXPECT_EQ(update.get(), 0);
}

} // namespace
