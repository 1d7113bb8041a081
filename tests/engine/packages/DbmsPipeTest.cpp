// DBMS_PIPE waits: a receive that times out and one broken from another thread. Messages, private
// pipes and V$DB_PIPES are cases of tests/engine/cases/dbmspipe.case.
#include "../EngineTestDatabase.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace engine::testing {
namespace {

class DbmsPipeTest : public EngineTestDatabase {
protected:
    DbmsPipeTest() : EngineTestDatabase("kalvendo-pipe-") {}

    // Runs a block with one numeric OUT bind :r and returns it.
    static std::int64_t result(Session& s, const std::string& block) {
        BindSet binds;
        binds.declare("R", OraType::Number);
        s.execute(block, binds);
        return binds.find("R")->value.asInteger();
    }
};

TEST_F(DbmsPipeTest, ReceiveTimesOutAfterAFractionOfASecond) {
    auto s = logon("PLOM", "PLOM");
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(result(*s, "BEGIN :r := DBMS_PIPE.RECEIVE_MESSAGE('EMPTY', 0.1); END;"), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(result(*s, "BEGIN :r := DBMS_PIPE.RECEIVE_MESSAGE('EMPTY', 0); END;"), 1);
}

TEST_F(DbmsPipeTest, ABreakEndsAWaitingReceiveAndTheSessionStaysUsable) {
    auto s = logon("PLOM", "PLOM");
    std::atomic<int> code{0};
    std::thread waiter([&] { code = errorOf(*s, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.RECEIVE_MESSAGE('NEVER'); END;"); });
    auto other = logon("SYSTEM", "MANAGER");
    // The waiting receive keeps its implicit pipe in V$DB_PIPES until the break.
    while (rows(*other, "SELECT name FROM v$db_pipes WHERE name = 'NEVER'").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s->requestBreak();
    waiter.join();
    EXPECT_EQ(code.load(), 1013);
    EXPECT_EQ(rows(*s, "SELECT 1 FROM dual"), std::vector<std::string>{"1"});
    EXPECT_TRUE(rows(*other, "SELECT name FROM v$db_pipes WHERE name = 'NEVER'").empty());
}

} // namespace
} // namespace engine::testing
