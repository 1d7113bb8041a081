// DBMS_PIPE between sessions of one database: messages, timeouts, breaks, private pipes and V$DB_PIPES.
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

    static std::string textResult(Session& s, const std::string& block) {
        BindSet binds;
        binds.declare("R", OraType::Varchar2, 4000);
        s.execute(block, binds);
        return text(binds.find("R")->value);
    }
};

TEST_F(DbmsPipeTest, MessageTravelsBetweenSessionsWithItsItemTypes) {
    auto sender = logon("PLOM", "PLOM");
    auto receiver = logon("ADMIN", "ADMIN");
    EXPECT_EQ(result(*sender, R"(BEGIN
  DBMS_PIPE.PACK_MESSAGE('Z#LOCK7#ADMIN#');
  DBMS_PIPE.PACK_MESSAGE(42);
  DBMS_PIPE.PACK_MESSAGE(TO_DATE('02.03.2024 10:20:30', 'DD.MM.YYYY HH24:MI:SS'));
  :r := DBMS_PIPE.SEND_MESSAGE('LOCK7');
END;)"), 0);
    EXPECT_EQ(textResult(*receiver, R"(DECLARE
  s VARCHAR2(100); n NUMBER; d DATE; t1 NUMBER; t2 NUMBER; t3 NUMBER;
BEGIN
  IF DBMS_PIPE.RECEIVE_MESSAGE('LOCK7', 1) <> 0 THEN :r := 'no message'; RETURN; END IF;
  t1 := DBMS_PIPE.NEXT_ITEM_TYPE; DBMS_PIPE.UNPACK_MESSAGE(s);
  t2 := DBMS_PIPE.NEXT_ITEM_TYPE; DBMS_PIPE.UNPACK_MESSAGE(n);
  t3 := DBMS_PIPE.NEXT_ITEM_TYPE; DBMS_PIPE.UNPACK_MESSAGE(d);
  :r := s || '|' || n || '|' || TO_CHAR(d, 'DD.MM.YYYY HH24:MI:SS') || '|' || t1 || t2 || t3 || DBMS_PIPE.NEXT_ITEM_TYPE;
END;)"),
              "Z#LOCK7#ADMIN#|42|02.03.2024 10:20:30|96120");
}

TEST_F(DbmsPipeTest, UnpackingPastTheEndOrAsAnotherTypeFails) {
    auto s = logon("PLOM", "PLOM");
    exec(*s, "DECLARE r NUMBER; BEGIN DBMS_PIPE.PACK_MESSAGE('x'); r := DBMS_PIPE.SEND_MESSAGE('P1'); END;");
    EXPECT_EQ(errorOf(*s, "DECLARE n NUMBER; r NUMBER; BEGIN r := DBMS_PIPE.RECEIVE_MESSAGE('P1', 0); "
                          "DBMS_PIPE.UNPACK_MESSAGE(n); END;"),
              6559);
    EXPECT_EQ(errorOf(*s, "DECLARE v VARCHAR2(10); BEGIN DBMS_PIPE.UNPACK_MESSAGE(v); DBMS_PIPE.UNPACK_MESSAGE(v); END;"),
              6556);
}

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

TEST_F(DbmsPipeTest, SendWaitsWhileThePipeIsFull) {
    auto s = logon("PLOM", "PLOM");
    const std::string fill = "BEGIN DBMS_PIPE.RESET_BUFFER; DBMS_PIPE.PACK_MESSAGE(RPAD('x', 3000, 'x')); :r := DBMS_PIPE.SEND_MESSAGE('FULL', 0.1, 4000); END;";
    EXPECT_EQ(result(*s, fill), 0);
    EXPECT_EQ(result(*s, fill), 1);
    EXPECT_EQ(result(*s, "BEGIN :r := DBMS_PIPE.RECEIVE_MESSAGE('FULL', 0); END;"), 0);
    EXPECT_EQ(result(*s, fill), 0);
}

TEST_F(DbmsPipeTest, PrivatePipesBelongToTheirOwnerAndSysRemovesThem) {
    auto admin = logon("ADMIN", "ADMIN");
    auto plom = logon("PLOM", "PLOM");
    EXPECT_EQ(result(*admin, "BEGIN :r := DBMS_PIPE.CREATE_PIPE('LOCK12', 16000); END;"), 0);
    EXPECT_EQ(result(*plom, "BEGIN :r := DBMS_PIPE.CREATE_PIPE('AUDIT', 8192, FALSE); END;"), 0);
    EXPECT_EQ(rows(*plom, "SELECT nvl(to_char(p.ownerid), '-') || ' ' || p.type || ' ' || p.pipe_size || ' ' || p.name "
                          "FROM v$db_pipes p ORDER BY p.name"),
              (std::vector<std::string>{"- PUBLIC 8192 AUDIT", "12 PRIVATE 16000 LOCK12"}));

    EXPECT_EQ(errorOf(*plom, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.REMOVE_PIPE('LOCK12'); END;"), 23322);
    EXPECT_EQ(errorOf(*plom, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.SEND_MESSAGE('LOCK12', 0); END;"), 23322);
    EXPECT_EQ(errorOf(*plom, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.CREATE_PIPE('LOCK12'); END;"), 23322);
    // Stored code of ADMIN's would reach it; the owner itself does.
    EXPECT_EQ(result(*admin, "BEGIN DBMS_PIPE.PACK_MESSAGE('x'); :r := DBMS_PIPE.SEND_MESSAGE('LOCK12', 0); END;"), 0);

    auto sys = db_->logon("SYS", "CHANGE_ON_INSTALL", LogonMode::SysDba);
    EXPECT_EQ(result(*sys, "BEGIN :r := DBMS_PIPE.REMOVE_PIPE('LOCK12'); END;"), 0);
    EXPECT_EQ(rows(*plom, "SELECT name FROM v$db_pipes"), std::vector<std::string>{"AUDIT"});
    // Removing a pipe that is not there is no error.
    EXPECT_EQ(result(*plom, "BEGIN :r := DBMS_PIPE.REMOVE_PIPE('LOCK12'); END;"), 0);
}

TEST_F(DbmsPipeTest, AnExplicitPipeOutlivesItsCreatorAndAnImplicitOneGoesWhenEmpty) {
    auto plom = logon("PLOM", "PLOM");
    {
        auto janez = logon("JANEZ", "JANEZ");
        exec(*janez, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.CREATE_PIPE('IZAS_1'); END;");
        exec(*janez, "DECLARE r NUMBER; BEGIN DBMS_PIPE.PACK_MESSAGE(1); r := DBMS_PIPE.SEND_MESSAGE('ALARM3'); END;");
    }
    EXPECT_EQ(rows(*plom, "SELECT name || ' ' || type FROM v$db_pipes ORDER BY name"),
              (std::vector<std::string>{"ALARM3 PUBLIC", "IZAS_1 PRIVATE"}));
    exec(*plom, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.RECEIVE_MESSAGE('ALARM3', 0); END;");
    EXPECT_EQ(rows(*plom, "SELECT name FROM v$db_pipes"), std::vector<std::string>{"IZAS_1"});
    // PURGE empties a pipe but keeps an explicit one.
    exec(*plom, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.CREATE_PIPE('SEMAPHOR', 8192, FALSE); "
                "DBMS_PIPE.PACK_MESSAGE('K#'); r := DBMS_PIPE.SEND_MESSAGE('SEMAPHOR'); DBMS_PIPE.PURGE('SEMAPHOR'); END;");
    EXPECT_EQ(result(*plom, "BEGIN :r := DBMS_PIPE.RECEIVE_MESSAGE('SEMAPHOR', 0); END;"), 1);
    EXPECT_EQ(rows(*plom, "SELECT count(*) FROM v$db_pipes WHERE name = 'SEMAPHOR'"), std::vector<std::string>{"1"});
}

TEST_F(DbmsPipeTest, ResetBufferDropsWhatWasPacked) {
    auto s = logon("PLOM", "PLOM");
    exec(*s, "DECLARE r NUMBER; BEGIN DBMS_PIPE.PACK_MESSAGE('old'); DBMS_PIPE.RESET_BUFFER; "
             "DBMS_PIPE.PACK_MESSAGE('new'); r := DBMS_PIPE.SEND_MESSAGE('P2'); END;");
    EXPECT_EQ(textResult(*s, "DECLARE v VARCHAR2(10); n NUMBER; BEGIN n := DBMS_PIPE.RECEIVE_MESSAGE('P2', 0); "
                             "DBMS_PIPE.UNPACK_MESSAGE(v); :r := v || DBMS_PIPE.NEXT_ITEM_TYPE; END;"),
              "new0");
}

} // namespace
} // namespace engine::testing
