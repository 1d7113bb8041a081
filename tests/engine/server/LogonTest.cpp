// Logon: passwords, SYSDBA and restricted session.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class Logon : public ServerFixture {
protected:
    int logonError(const std::string& user, const std::string& password, LogonMode mode = LogonMode::Normal) {
        try {
            db_->logon(user, password, mode);
            return 0;
        } catch (const OraError& e) {
            return e.code();
        }
    }
};

TEST_F(Logon, ChecksUserAndPasswordWithoutRegardToCase) {
    struct Case {
        const char* user;
        const char* password;
        int code;
    } cases[] = {
        {"plom", "plom", 0},      {"PLOM", "Plom", 0},   {"system", "MANAGER", 0},
        {"plom", "wrong", 1017},  {"nobody", "x", 1017}, {"", "", 1017},
        {"zdr", "zdr", 1017},     // a role is no user
    };
    for (const auto& c : cases) EXPECT_EQ(logonError(c.user, c.password), c.code) << c.user << "/" << c.password;
}

TEST_F(Logon, SysdbaIsForSysOnly) {
    EXPECT_EQ(logonError("plom", "plom", LogonMode::SysDba), 1031);
    EXPECT_EQ(logonError("sys", "wrong", LogonMode::SysDba), 1017);
    auto sys = db_->logon("sys", "change_on_install", LogonMode::SysDba);
    EXPECT_EQ(sys->user(), "SYS");
}

TEST_F(Logon, RestrictedSessionAdmitsOnlyHoldersOfRestrictedSession) {
    auto system = logon("system", "manager");
    exec(*system, "alter system enable restricted session");
    EXPECT_EQ(logonError("direru", "direru"), 1035);
    EXPECT_EQ(logonError("janez", "janez"), 1035);
    EXPECT_EQ(logonError("system", "manager"), 0);   // through the DBA role
    EXPECT_EQ(logonError("sys", "change_on_install", LogonMode::SysDba), 0);
    // Through a role that holds RESTRICTED SESSION.
    db_->testHooks().executeSqlite(
        "INSERT INTO \"SYS.SYSAUTH$\" (\"GRANTEE#\", \"PRIVILEGE\", \"IS_ROLE\") "
        "SELECT u.\"USER#\", 'ZDR', 1 FROM \"SYS.USER$\" u WHERE u.\"NAME\" = 'JANEZ'");
    EXPECT_EQ(logonError("janez", "janez"), 0);
    exec(*system, "alter system disable restricted session");
    EXPECT_EQ(logonError("direru", "direru"), 0);
}

TEST_F(Logon, AlterSystemNeedsThePrivilege) {
    auto user = logon("direru", "direru");
    EXPECT_EQ(errorOf(*user, "alter system enable restricted session"), 1031);
    EXPECT_EQ(errorOf(*user, "alter system set job_queue_processes = 4"), 1031);
}

TEST_F(Logon, EachSessionGetsItsOwnSid) {
    auto a = logon("plom", "plom");
    auto b = logon("plom", "plom");
    EXPECT_NE(a->sessionId(), b->sessionId());
    EXPECT_EQ(a->user(), "PLOM");
}

} // namespace
