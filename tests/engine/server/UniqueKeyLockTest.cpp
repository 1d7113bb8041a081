// A key value one session took away from a row (deleted the row, changed its key) stays that
// session's until it ends: another session giving the value to a row waits for the outcome, as
// on Oracle's index, so that a rollback (or the recovery after a crash) can always put the old
// row back under its key.
#include "LockWait.h"
#include "ServerFixture.h"

#include "engine/server/DatabaseState.h"

#include <future>
#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

class UniqueKeyLock : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        first = logon("plom", "plom");
        exec(*first, "create table codes (id number primary key, code varchar2(5) not null constraint uk_codes unique)");
        second = logon("system", "manager");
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

TEST_F(UniqueKeyLock, ValueTakenAwayIsGivenToAnotherRowOnlyOnceTheTakerCommits) {
    struct Case {
        const char* takeAway;   // by the first session
        const char* reuse;      // by the second
    };
    const Case cases[] = {
        {"delete from codes where id = 1", "insert into plom.codes values (3, 'A')"},
        {"update codes set code = 'Z' where id = 1", "update plom.codes set code = 'A' where id = 2"},
        {"update codes set id = 5 where id = 1", "insert into plom.codes values (1, 'C')"},
    };
    for (const auto& c : cases) {
        for (bool commit : {false, true}) {
            exec(*first, "delete from codes");
            exec(*first, "insert into codes values (1, 'A')");
            exec(*first, "insert into codes values (2, 'B')");
            first->commit();
            exec(*first, c.takeAway);
            // A value nobody took away is free at once.
            EXPECT_EQ(errorOf(*second, "insert into plom.codes values (4, 'D')"), 0) << c.takeAway;
            auto reuse = runAsync(*second, c.reuse);
            EXPECT_TRUE(waits(*second, reuse)) << c.takeAway;
            if (commit) first->commit();
            else first->rollback();
            EXPECT_EQ(reuse.get(), commit ? 0 : 1) << c.takeAway << (commit ? " committed" : " rolled back");
            second->commit();
            EXPECT_EQ(rows(*first, "select 2 * count(*) - count(distinct code) - count(distinct id) from codes"),
                      std::vector<std::string>{"0"})
                << c.takeAway;
            if (!commit) EXPECT_EQ(rows(*first, "select code from codes where id = 1"), std::vector<std::string>{"A"});
        }
    }
}

} // namespace
