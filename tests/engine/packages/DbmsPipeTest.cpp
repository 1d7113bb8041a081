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

// The timeout is in seconds: a receive of a tenth of a second has given up long before a message
// that another session sends after a two-second sleep (a timeout read in other units would
// wait for it and receive it).
TEST_F(DbmsPipeTest, ReceiveTimesOutBeforeALateMessage) {
    auto s = logon("PLOM", "PLOM");
    auto sender = logon("PLOM", "PLOM");
    std::atomic<int> sent{-1};
    std::thread late([&] {
        sent = static_cast<int>(result(*sender, "BEGIN DBMS_LOCK.SLEEP(2); DBMS_PIPE.PACK_MESSAGE('late'); "
                                                ":r := DBMS_PIPE.SEND_MESSAGE('LATE'); END;"));
    });
    const std::int64_t received = result(*s, "BEGIN :r := DBMS_PIPE.RECEIVE_MESSAGE('LATE', 0.1); END;");
    late.join();
    EXPECT_EQ(received, 1) << "the receive waited for the late message";
    EXPECT_EQ(sent.load(), 0);
    EXPECT_EQ(result(*s, "BEGIN :r := DBMS_PIPE.RECEIVE_MESSAGE('EMPTY', 0); END;"), 1);
    EXPECT_EQ(result(*s, "BEGIN :r := DBMS_PIPE.RECEIVE_MESSAGE('LATE', 0); END;"), 0) << "the late message is there";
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
