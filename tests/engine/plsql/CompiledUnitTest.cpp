// A compiled unit is shared by every session that runs it and never changes: sessions running it
// together keep their own arguments and package state, and DDL under a running call leaves that
// call on its unit while the next call runs the unit compiled anew.
#include "../PlomTestDatabase.h"

#include <atomic>
#include <functional>
#include <thread>

namespace engine::testing {
namespace {

class CompiledUnitTest : public PlomTestDatabase {
protected:
    CompiledUnitTest() : PlomTestDatabase("kalvendo-unit-") {}

    void SetUp() override {
        PlomTestDatabase::SetUp();
        exec(*plom, "create table ku_rows (id number primary key, name varchar2(30))");
        exec(*plom, "insert into ku_rows select level, 'row ' || level from dual connect by level <= 10");
        exec(*plom, "commit");
    }

    // `expression` evaluated by a block, with :n bound to `n`; its value as text.
    static std::string evaluate(Session& s, const std::string& expression, long long n = 0) {
        BindSet binds;
        binds.declare("R", OraType::Varchar2, 4000);
        binds.declare("N", OraType::Number).value = Value::integer(n);
        s.execute("begin :r := " + expression + "; end;", binds);
        return text(binds.find("R")->value);
    }

    // Evaluates `expression` on `caller` in a thread of its own; the unit it calls says on pipe
    // KU_STARTED when it has begun, then waits on KU_GO, which is sent once `meanwhile` has run.
    // Returns what the call answered (or its error).
    std::string whileCallWaits(Session& caller, const std::string& expression, const std::function<void()>& meanwhile) {
        std::string answer;
        std::thread call([&] {
            try {
                answer = evaluate(caller, expression);
            } catch (const OraError& e) {
                answer = e.message();
            }
        });
        try {
            EXPECT_EQ(evaluate(*plom, "to_char(dbms_pipe.receive_message('KU_STARTED', 60))"), "0");
            meanwhile();
        } catch (const OraError& e) {
            ADD_FAILURE() << e.message();
        }
        evaluate(*plom, "dbms_pipe.send_message('KU_GO')");
        call.join();
        return answer;
    }

    std::string status(const std::string& name) {
        return rows(*plom, "select status from user_objects where object_name = '" + name + "'").at(0);
    }
};

TEST_F(CompiledUnitTest, SessionsRunningOneUnitTogetherKeepTheirOwnArgumentsAndState) {
    exec(*plom, "create or replace package ku_tally is function add(n number) return varchar2; end;");
    exec(*plom, R"(create or replace package body ku_tally is
  total number := 0;
  calls number := 0;
  function add(n number) return varchar2 is
    upto number;
  begin
    total := total + n;
    calls := calls + 1;
    select count(*) into upto from ku_rows where id <= n;
    return calls || ':' || total || ':' || upto;
  end;
end;)");
    constexpr int kCalls = 150;
    struct Runner {
        long long n;
        long long rowsUpTo;
        std::unique_ptr<Session> session;
        std::string firstWrong;
    };
    std::vector<Runner> runners;
    runners.push_back({3, 3, logon("PLOM", "PLOM"), {}});
    runners.push_back({1000, 10, logon("PLOM", "PLOM"), {}});
    std::atomic<int> running{static_cast<int>(runners.size())};
    std::vector<std::thread> threads;
    for (auto& r : runners)
        threads.emplace_back([&r, &running] {
            try {
                for (int call = 1; call <= kCalls && r.firstWrong.empty(); ++call) {
                    const std::string expected =
                        std::to_string(call) + ":" + std::to_string(call * r.n) + ":" + std::to_string(r.rowsUpTo);
                    const std::string got = evaluate(*r.session, "ku_tally.add(:n)", r.n);
                    if (got != expected) r.firstWrong = "call " + std::to_string(call) + " gave " + got + ", expected " + expected;
                }
            } catch (const OraError& e) {
                r.firstWrong = e.message();
            }
            --running;
        });
    // DDL elsewhere in the schema while they run: each one makes the calls compile their SQL again.
    auto other = logon("PLOM", "PLOM");
    try {
        for (int i = 0; running.load() > 0; ++i) exec(*other, "create table ku_noise" + std::to_string(i) + " (x number)");
    } catch (const OraError& e) {
        ADD_FAILURE() << e.message();
    }
    for (auto& t : threads) t.join();
    for (const auto& r : runners) EXPECT_EQ(r.firstWrong, "") << "n = " << r.n;
    EXPECT_EQ(status("KU_TALLY"), "VALID");
}

struct DdlUnderRunCase {
    const char* what;
    const char* ddl;
    const char* statusAfterDdl;   // while the call still runs
    const char* nextCall;         // what the next call answers
};

TEST_F(CompiledUnitTest, DdlUnderARunningCallLeavesItOnItsUnitAndTheNextCallCompilesAnew) {
    // The call tells when it has started and then waits for the word to go on.
    const std::string waiting = R"(create or replace function ku_slow(tag varchar2) return varchar2 is
  s integer;
  v number;
begin
  if tag = 'wait' then
    dbms_pipe.pack_message('started');
    s := dbms_pipe.send_message('KU_STARTED');
    s := dbms_pipe.receive_message('KU_GO', 60);
  end if;
  select count(*) into v from ku_rows;
  return tag || ':' || v;
end;)";
    const DdlUnderRunCase cases[] = {
        {"the unit replaced",
         "create or replace function ku_slow(tag varchar2) return varchar2 is v number; "
         "begin select count(*) into v from ku_rows where id > 5; return 'new ' || tag || ':' || v; end;",
         "VALID", "new next:5"},
        {"a table it reads altered", "alter table ku_rows add (extra number)", "INVALID", "next:10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(*plom, waiting);
        auto caller = logon("PLOM", "PLOM");
        EXPECT_EQ(whileCallWaits(*caller, "ku_slow('wait')",
                                 [&] {
                                     exec(*plom, c.ddl);
                                     EXPECT_EQ(status("KU_SLOW"), c.statusAfterDdl);
                                 }),
                  "wait:10");
        EXPECT_EQ(evaluate(*caller, "ku_slow('next')"), c.nextCall);
        EXPECT_EQ(status("KU_SLOW"), "VALID");
    }
}

// A package keeps its state through a call that goes back into it after its body was replaced:
// the call finishes on the body it began with, and the next call learns that the state is gone.
TEST_F(CompiledUnitTest, PackageReplacedUnderARunningCallKeepsItUntilItEnds) {
    exec(*plom, "create or replace package ku_wait is calls number := 0; function run(tag varchar2) return varchar2; "
                  "function count_rows return number; end;");
    auto body = [](const std::string& answer) {
        return R"(create or replace package body ku_wait is
  function count_rows return number is v number; begin select count(*) into v from ku_rows; return v; end;
  function run(tag varchar2) return varchar2 is
    s integer;
  begin
    calls := calls + 1;
    if tag = 'wait' then
      dbms_pipe.pack_message('started');
      s := dbms_pipe.send_message('KU_STARTED');
      s := dbms_pipe.receive_message('KU_GO', 60);
    end if;
    return )" + answer + R"( || tag || ':' || ku_wait.count_rows || ':' || ku_wait.calls;
  end;
end;)";
    };
    exec(*plom, body("''"));
    auto caller = logon("PLOM", "PLOM");
    EXPECT_EQ(evaluate(*caller, "ku_wait.run('first')"), "first:10:1");
    EXPECT_EQ(whileCallWaits(*caller, "ku_wait.run('wait')", [&] { exec(*plom, body("'new '")); }), "wait:10:2");
    try {
        evaluate(*caller, "ku_wait.run('next')");
        ADD_FAILURE() << "the replaced package kept its state";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 4068);
    }
    EXPECT_EQ(evaluate(*caller, "ku_wait.run('next')"), "new next:10:1");
}

// The header's compiled unit is shared: its body may not give the header's exception a number,
// which before went into the header for everyone who used it.
TEST_F(CompiledUnitTest, BodyCannotNumberAnExceptionOfItsHeader) {
    exec(*plom, "create or replace package ku_errors is failed exception; procedure fail; end;");
    exec(*plom, "create or replace package body ku_errors is pragma exception_init(failed, -20001); "
                  "procedure fail is begin raise failed; end; end;");
    EXPECT_EQ(rows(*plom, "select count(*) from user_errors where name = 'KU_ERRORS' and type = 'PACKAGE BODY' "
                            "and text = 'PLS-00700: PRAGMA EXCEPTION_INIT of FAILED must follow declaration of its "
                            "exception in the same declarative part'"),
              std::vector<std::string>{"1"});
    // Without the pragma it is a user exception like any other: SQLCODE 1.
    exec(*plom, "create or replace package body ku_errors is procedure fail is begin raise failed; end; end;");
    BindSet binds;
    binds.declare("R", OraType::Number);
    plom->execute("begin ku_errors.fail; exception when others then :r := sqlcode; end;", binds);
    EXPECT_EQ(text(binds.find("R")->value), "1");
}

} // namespace
} // namespace engine::testing
