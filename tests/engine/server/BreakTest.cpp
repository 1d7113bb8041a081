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

    // Runs `sql` on another thread and breaks it until it has ended; returns its error number.
    int runAndBreak(Session& session, const std::string& sql) {
        std::atomic<bool> done{false};
        auto call = std::async(std::launch::async, [&] {
            int code = errorOf(session, sql);
            done = true;
            return code;
        });
        while (!done) {
            session.requestBreak();
            std::this_thread::yield();
        }
        return call.get();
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
