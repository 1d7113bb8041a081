// A break from another thread stops the running statement of that session only.
#include "ServerFixture.h"

#include <atomic>
#include <future>
#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

class Break : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        owner = logon("plom", "plom");
        exec(*owner, "create table big (n number)");
        exec(*owner, "create table copy (n number)");
        db_->testHooks().executeSqlite(
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) "
            "INSERT INTO \"PLOM.BIG\" SELECT n FROM c");
    }

    // Billions of rows: this never ends on its own within a test run.
    static constexpr const char* kEndless = "select count(*) from big a, big b, big c";

    std::unique_ptr<Session> owner;
};

TEST_F(Break, LongQueryFailsWithUserRequestedCancel) {
    EXPECT_EQ(runAndBreak(*owner, kEndless), 1013);
    // The session is usable again afterwards.
    EXPECT_EQ(rows(*owner, "select count(*) from big"), std::vector<std::string>{"2000"});
}

TEST_F(Break, BrokenDmlLeavesNothingBehind) {
    EXPECT_EQ(runAndBreak(*owner, "insert into copy select a.n from big a, big b, big c"), 1013);
    EXPECT_EQ(rows(*owner, "select count(*) from copy"), std::vector<std::string>{"0"});
    EXPECT_FALSE(owner->inTransaction());
}

// The long statement commits the group and runs alone: its break undoes it and nothing else,
// neither the session's own earlier work nor anyone else's.
TEST_F(Break, BrokenLongStatementLeavesEarlierWorkOfTheTransaction) {
    auto other = logon("system", "manager");
    exec(*owner, "insert into copy values (-1)");
    exec(*other, "insert into plom.copy values (-2)");
    EXPECT_EQ(runAndBreak(*owner, "insert into copy select a.n from big a, big b, big c"), 1013);
    EXPECT_EQ(rows(*owner, "select n from copy order by n"), (std::vector<std::string>{"-2", "-1"}));
    EXPECT_TRUE(owner->inTransaction());
    owner->rollback();
    EXPECT_EQ(rows(*owner, "select n from copy order by n"), std::vector<std::string>{"-2"});
}

// A short statement is not interrupted inside SQLite (that would roll the whole group back); a
// break during it undoes it to its savepoint afterwards, and the group's other work stays.
TEST_F(Break, BrokenShortStatementIsUndoneAndTheGroupStays) {
    auto other = logon("system", "manager");
    exec(*owner, "create table k (id number primary key, v number)");
    exec(*owner, "insert into k values (0, 0)");
    exec(*other, "insert into plom.copy values (-2)");
    std::atomic<bool> stop{false};
    // Breaks now and then, so that some statements are broken and some are not.
    auto breakNowAndThen = [&] {
        for (int n = 0; !stop; ++n) {
            owner->requestBreak();
            std::this_thread::sleep_for(std::chrono::microseconds(n % 40));
        }
    };
    auto breaker = std::async(std::launch::async, breakNowAndThen);
    int broken = 0, done = 0;
    for (int i = 1; i <= 2000 && (broken < 5 || done < 5); ++i) {
        // Alternately one without a savepoint (its own row says what to undo) and one with.
        const bool insert = i % 2 == 1;
        const std::string sql = insert ? "insert into k values (" + std::to_string(i) + ", " + std::to_string(i) + ")"
                                       : "update k set v = " + std::to_string(i) + " where id = 0";
        int code = errorOf(*owner, sql);
        ASSERT_TRUE(code == 0 || code == 1013) << code;
        (code ? broken : done) += 1;
        stop = true;
        breaker.wait();
        const std::string stands = insert ? rows(*owner, "select count(*) from k where id = " + std::to_string(i)).at(0)
                                          : std::string(rows(*owner, "select v from k where id = 0").at(0) == std::to_string(i) ? "1" : "0");
        EXPECT_EQ(stands, code ? "0" : "1") << sql;
        stop = false;
        breaker = std::async(std::launch::async, breakNowAndThen);
    }
    stop = true;
    breaker.wait();
    EXPECT_GT(broken, 0);
    EXPECT_GT(done, 0);
    EXPECT_EQ(rows(*other, "select n from plom.copy"), std::vector<std::string>{"-2"});
    EXPECT_EQ(rows(*owner, "select count(*) from k where id = 0"), std::vector<std::string>{"1"});
}

TEST_F(Break, OtherSessionsStatementsAreNotInterrupted) {
    auto other = logon("system", "manager");
    std::atomic<bool> done{false};
    auto otherWork = std::async(std::launch::async, [&] {
        int failures = 0;
        for (int i = 0; i < 20; ++i)
            failures += errorOf(*other, "select count(*) from plom.big a, plom.big b where a.n = b.n") != 0;
        done = true;
        return failures;
    });
    // Breaks aimed at the owner, while the other session keeps running statements.
    while (!done) owner->requestBreak();
    EXPECT_EQ(otherWork.get(), 0);
}

TEST_F(Break, BreakWithoutARunningCallIsForgotten) {
    owner->requestBreak();
    EXPECT_EQ(errorOf(*owner, "select count(*) from big"), 0);
}

} // namespace
