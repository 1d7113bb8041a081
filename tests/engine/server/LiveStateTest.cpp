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
