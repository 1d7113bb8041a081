// A disk that fails in the middle of a group: every open transaction of the database fails with a
// clear error instead of carrying on, and nothing committed is lost.
#include "FaultyDisk.h"
#include "ServerFixture.h"


#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

class Faults : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        a = logon("plom", "plom");
        b = logon("system", "manager");
        exec(*a, "create table t (id number primary key, who varchar2(20))");
        exec(*a, "insert into t values (1, 'committed')");
        a->commit();
        // b's row becomes durable with the next commit of the group, yet stays uncommitted.
        exec(*b, "insert into plom.t values (2, 'b before')");
        exec(*a, "commit");
        exec(*b, "insert into plom.t values (3, 'b in the group')");
        exec(*a, "insert into t values (4, 'a in the group')");
    }

    void TearDown() override {
        a.reset();
        b.reset();
        ServerFixture::TearDown();
    }

    static std::string failure(Session& s, const std::string& sql) {
        try {
            BindSet binds;
            s.execute(sql, binds);
            return "";
        } catch (const OraError& e) {
            return e.message();
        }
    }

    // What is left once the disk works again: the committed row only, also after a reopen.
    void expectOnlyTheCommittedRow() {
        EXPECT_EQ(rows(*a, "select id from t order by id"), std::vector<std::string>{"1"});
        a.reset();
        b.reset();
        db_.reset();
        db_ = server_->open(file("db.kdb"));
        auto s = logon("plom", "plom");
        EXPECT_EQ(rows(*s, "select id from t order by id"), std::vector<std::string>{"1"});
        EXPECT_EQ(db_->testHooks().querySqlite("PRAGMA integrity_check"), "ok");
    }

    FaultyDisk disk;   // before the fixture opens the database, so that it uses this disk
    std::unique_ptr<Session> a;
    std::unique_ptr<Session> b;
};

TEST_F(Faults, CommitThatCannotBeWrittenFailsEveryOpenTransaction) {
    struct Case {
        int sqliteCode;
        int oraCode;
    };
    for (Case c : {Case{SQLITE_FULL, 1653}, Case{SQLITE_IOERR_WRITE, 1114}}) {
        SCOPED_TRACE(c.oraCode);
        if (c.sqliteCode != SQLITE_FULL) SetUp();
        disk.failNext(c.sqliteCode, 1);
        try {
            a->commit();
            ADD_FAILURE() << "the commit succeeded on a failing disk";
        } catch (const OraError& e) {
            EXPECT_EQ(e.code(), c.oraCode) << e.message();
            EXPECT_NE(e.message().find(file("db.kdb")), std::string::npos) << e.message();
            EXPECT_NE(e.message().find("ORA-02091: transaction rolled back"), std::string::npos) << e.message();
        }
        EXPECT_FALSE(a->inTransaction());
        // The other session hears of it at its next call, once; then it works on.
        EXPECT_EQ(failure(*b, "select count(*) from plom.t").substr(0, 9), "ORA-02091");
        EXPECT_EQ(failure(*b, "select count(*) from plom.t"), "");
        EXPECT_FALSE(b->inTransaction());
        expectOnlyTheCommittedRow();
        if (c.sqliteCode == SQLITE_FULL) TearDown();
    }
}

// The session whose own commit or rollback meets the failing disk loses its transaction too,
// including what earlier commits of the group had made durable of it.
TEST_F(Faults, CommitOrRollbackThatFailsUndoesTheSessionsDurableWork) {
    for (bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        if (!commit) SetUp();
        // Let the idle committer make a's row 4 (and b's rows) durable, then add one more.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        exec(*a, "insert into t values (5, 'a in the group')");
        disk.failNext(SQLITE_FULL, 1);
        try {
            commit ? a->commit() : a->rollback();
            ADD_FAILURE() << "it succeeded on a failing disk";
        } catch (const OraError& e) {
            EXPECT_NE(e.message().find("ORA-02091"), std::string::npos) << e.message();
        }
        EXPECT_EQ(failure(*b, "rollback"), "");
        expectOnlyTheCommittedRow();
        if (commit) TearDown();
    }
}

TEST_F(Faults, IdleCommitThatFailsEndsTheTransactionsItHeld) {
    disk.failNext(SQLITE_FULL, 1);
    // The idle committer meets the full disk at one of its rounds; the bound only ends a hung test.
    // It handles the failure under the statement lock, which the next call waits for.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (disk.failures() == 0 && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
    ASSERT_GT(disk.failures(), 0) << "hung: the idle committer never committed";
    EXPECT_EQ(failure(*a, "commit").substr(0, 9), "ORA-02091");
    EXPECT_EQ(failure(*b, "insert into plom.t values (5, 'after')").substr(0, 9), "ORA-02091");
    EXPECT_EQ(failure(*b, "insert into plom.t values (5, 'after')"), "");
    b->rollback();
    expectOnlyTheCommittedRow();
}

// A failing disk while a long statement runs alone in its own transaction costs that statement,
// and nobody's earlier work.
TEST_F(Faults, LongStatementOnAFailingDiskFailsAlone) {
    a->commit();
    disk.failNext(SQLITE_IOERR_WRITE, 1);
    std::string error = failure(*a, "update t set who = 'all' where id in (1, 4)");
    EXPECT_EQ(error.substr(0, 9), "ORA-01114") << error;
    EXPECT_EQ(error.find("ORA-02091"), std::string::npos) << error;
    EXPECT_EQ(rows(*a, "select count(*) from t where who = 'all'"), std::vector<std::string>{"0"});
    b->commit();
    EXPECT_EQ(rows(*a, "select id from t order by id"), (std::vector<std::string>{"1", "2", "3", "4"}));
}

} // namespace
