// DBMS_PIPE waits: a receive that times out and one broken from another thread. Messages, private
// pipes and V$DB_PIPES are cases of tests/engine/cases/dbmspipe.case.
#include "../EngineTestDatabase.h"
#include "engine/plsql/builtins/PipeRegistry.h"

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

// A sender that sends more than the pipe holds (it waits for room) while another session
// receives: every message arrives, in the order sent.
TEST_F(DbmsPipeTest, AStreamArrivesWholeAndInOrder) {
    auto receiver = logon("PLOM", "PLOM");
    auto sender = logon("PLOM", "PLOM");
    constexpr int kMessages = 1000;
    std::atomic<int> sendResult{-1};
    std::thread stream([&] {
        sendResult = static_cast<int>(result(*sender, "DECLARE rt NUMBER := 0; BEGIN FOR i IN 1.." + std::to_string(kMessages) +
                                                           " LOOP DBMS_PIPE.PACK_MESSAGE(i); rt := rt + DBMS_PIPE.SEND_MESSAGE('STREAM', 60); "
                                                           "END LOOP; :r := rt; END;"));
    });
    std::vector<std::int64_t> got;
    for (int i = 1; i <= kMessages; ++i) {
        BindSet binds;
        binds.declare("R", OraType::Number);
        binds.declare("V", OraType::Number);
        receiver->execute("BEGIN :r := DBMS_PIPE.RECEIVE_MESSAGE('STREAM', 60); "
                          "IF :r = 0 THEN DBMS_PIPE.UNPACK_MESSAGE(:v); END IF; END;",
                          binds);
        if (binds.find("R")->value.asInteger() != 0) {
            ADD_FAILURE() << "receive " << i << " timed out";
            break;
        }
        got.push_back(binds.find("V")->value.asInteger());
    }
    stream.join();
    EXPECT_EQ(sendResult.load(), 0);
    std::vector<std::int64_t> expected(kMessages);
    for (int i = 0; i < kMessages; ++i) expected[i] = i + 1;
    EXPECT_EQ(got, expected);
}

// Messages that follow each other closely, each sent while the receiver already waits again: a
// sender does not wake the receivers of such a streaming pipe, so they must look again on their
// own; every receive still answers long before its timeout, and nothing is lost or reordered.
TEST(PipeRegistryStream, AWaitingReceiverGetsEveryMessageOfAStream) {
    plsql::PipeRegistry pipes;
    const plsql::PipeCaller caller{1, false};
    constexpr int kMessages = 200;
    // An explicit pipe: an implicit one goes away whenever it is left empty, and starts anew.
    pipes.create("STREAM", plsql::PipeRegistry::kDefaultSize, false, caller);
    std::atomic<int> taken{0};
    std::atomic<bool> timedOut{false};
    std::atomic<bool> stop{false};
    std::vector<std::int64_t> got;
    std::thread receiver([&] {
        for (int i = 0; i < kMessages; ++i) {
            plsql::PipeMessage message;
            if (pipes.receive("STREAM", 600, caller, {}, message) != plsql::PipeRegistry::kSuccess) {
                timedOut = true;
                return;
            }
            if (stop) return;
            got.push_back(message.at(0).value.asInteger());
            taken = i + 1;
        }
    });
    for (int i = 1; i <= kMessages && !timedOut; ++i) {
        plsql::PipeMessage message{plsql::PipeItem{plsql::PipeItem::Kind::Number, Value::integer(i)}};
        EXPECT_EQ(pipes.send("STREAM", std::move(message), 10, 0, caller, {}), plsql::PipeRegistry::kSuccess);
        // The next message goes once this one is taken and the receiver is back in its wait. The
        // bound only ends a receiver that would wait out its whole timeout with the message there.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (taken.load() < i && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        if (taken.load() < i) {
            ADD_FAILURE() << "message " << i << " was not taken";
            // A pipe made anew wakes its receiver, which then stops.
            stop = true;
            pipes.remove("STREAM", caller);
            pipes.send("STREAM", {}, 10, 0, caller, {});
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    receiver.join();
    std::vector<std::int64_t> expected(kMessages);
    for (int i = 0; i < kMessages; ++i) expected[i] = i + 1;
    EXPECT_EQ(got, expected);
}

} // namespace
} // namespace engine::testing
