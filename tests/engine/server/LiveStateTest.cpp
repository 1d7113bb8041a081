// V$ views over live state show this database's sessions as they are at the statement.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class LiveState : public ServerFixture {};

TEST_F(LiveState, CallerSeesItselfActiveWithNoTimeSinceItsCall) {
    auto s = db_->logon("plom", "plom", LogonMode::Normal, ClientInfo{"janez", "PC17", "kalvendo.exe"});
    auto idle = logon("system", "manager");
    auto mine = rows(*s, "select username, osuser, terminal, program, status from v$session where sid = " +
                             std::to_string(s->sessionId()));
    EXPECT_EQ(mine, std::vector<std::string>{"PLOM|janez|PC17|kalvendo.exe|ACTIVE"});
    EXPECT_EQ(rows(*s, "select count(*) from gv$session where user# = uid and status = 'ACTIVE' and last_call_et = 0"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(rows(*s, "select status from v$session where sid = " + std::to_string(idle->sessionId())),
              std::vector<std::string>{"INACTIVE"});
}

// The login log's session check finds a login by its session, user and logon time written to
// the second: the logon time must hold whole seconds for the text to compare equal.
TEST_F(LiveState, SessionFindsItselfByItsLogonTimeAsText) {
    auto s = logon("plom", "plom");
    auto other = logon("system", "manager");
    const std::string sid = std::to_string(s->sessionId());
    const auto logon = rows(*s, "select to_char(logon_time,'DD.MM.YYYY HH24:MI:SS') from v$session where sid = " + sid);
    ASSERT_EQ(logon.size(), 1u);
    const std::string check = "select count(*) obstaja from v$session where sid=:povezava and  userName=:userName and "
                              "logon_time=to_date(:datum,'DD.MM.YYYY HH24:MI:SS')";
    const struct {
        std::string user;
        std::string datum;
        std::string found;
    } cases[] = {{"PLOM", logon[0], "1"}, {"SYSTEM", logon[0], "0"}, {"PLOM", "01.01.2000 00:00:00", "0"}};
    for (const auto& c : cases) {
        for (Session* asker : {s.get(), other.get()}) {
            BindSet binds;
            binds.declare("POVEZAVA", OraType::Number).value = Value::integer(s->sessionId());
            binds.declare("USERNAME", OraType::Varchar2).value = Value::text(c.user);
            binds.declare("DATUM", OraType::Varchar2).value = Value::text(c.datum);
            auto result = asker->execute(check, binds);
            std::vector<Value> row;
            ASSERT_TRUE(result.cursor->fetch(row));
            EXPECT_EQ(text(row[0]), c.found) << c.user << " " << c.datum;
        }
    }
}

TEST_F(LiveState, LoggedOffSessionsDisappear) {
    auto s = logon("plom", "plom");
    int sid = 0;
    {
        auto gone = logon("direru", "direru");
        sid = gone->sessionId();
    }
    EXPECT_EQ(rows(*s, "select count(*) from v$session where sid = " + std::to_string(sid)),
              std::vector<std::string>{"0"});
}

TEST_F(LiveState, StatementsCountInSessionIo) {
    auto s = logon("plom", "plom");
    exec(*s, "create table t (x number)");
    for (int i = 0; i < 5; ++i) exec(*s, "insert into t values (" + std::to_string(i) + ")");
    auto io = rows(*s, "select block_changes from v$sess_io where sid = " + std::to_string(s->sessionId()));
    ASSERT_EQ(io.size(), 1u);
    EXPECT_GE(std::stoll(io[0]), 5);
}

} // namespace
