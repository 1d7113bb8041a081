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

TEST_F(Logon, NeedsCreateSessionDirectlyThroughARoleOrThroughPublic) {
    auto system = logon("system", "manager");
    exec(*system, "create user bare identified by bare");
    EXPECT_EQ(logonError("bare", "bare"), 1045);
    try {
        db_->logon("bare", "bare");
    } catch (const OraError& e) {
        EXPECT_EQ(std::string(e.what()).find("ORA-01045: user BARE lacks CREATE SESSION privilege"), 0u) << e.what();
    }
    struct Case {
        const char* grant;
        const char* revoke;
    } ways[] = {
        {"grant connect to bare", "revoke connect from bare"},
        {"grant create session to bare", "revoke create session from bare"},
        {"grant create session to public", "revoke create session from public"},
    };
    for (const auto& way : ways) {
        exec(*system, way.grant);
        EXPECT_EQ(logonError("bare", "bare"), 0) << way.grant;
        exec(*system, way.revoke);
        EXPECT_EQ(logonError("bare", "bare"), 1045) << way.revoke;
    }
}

TEST_F(Logon, AUserConnectedInAnySessionCannotBeDropped) {
    auto system = logon("system", "manager");
    exec(*system, "create user gone identified by gone");
    exec(*system, "grant connect to gone");
    auto connected = logon("gone", "gone");
    EXPECT_EQ(errorOf(*system, "drop user gone"), 1940);
    connected.reset();
    EXPECT_EQ(errorOf(*system, "drop user gone"), 0);
    EXPECT_EQ(logonError("gone", "gone"), 1017);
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
