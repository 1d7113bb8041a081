// The seeded server code of PLOM, DIRERU and ORVI_UTIL: compiled VALID and doing what the tool relies on.
#include "PackageFixture.h"

namespace engine::testing {
namespace {

class ServerCodeTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        sys_ = logon("SYS", "CHANGE_ON_INSTALL");
    }
    void TearDown() override {
        sys_.reset();
        PackageFixture::TearDown();
    }

    // The first column of a one-row query.
    static std::string value(Session& s, const std::string& query) {
        auto all = rows(s, query);
        return all.empty() ? std::string("<no row>") : all.front();
    }

    std::unique_ptr<Session> sys_;
};

TEST_F(ServerCodeTest, EveryUnitCompilesValid) {
    struct Unit {
        const char* owner;
        const char* name;
        const char* type;
    } units[] = {
        {"PLOM", "PCKORVILOG", "PACKAGE"},      {"PLOM", "PCKORVILOG", "PACKAGE BODY"},
        {"PLOM", "PCKLOGPARAM", "PACKAGE"},     {"PLOM", "PCKLOGPARAM", "PACKAGE BODY"},
        {"PLOM", "GETSEQUENCE", "FUNCTION"},    {"PLOM", "DODELIPRAVICE", "PROCEDURE"},
        {"DIRERU", "DODELIPRAVICE", "PROCEDURE"}, {"ORVI_UTIL", "ACTIVATELARGERB", "PROCEDURE"},
        {"ORVI_UTIL", "GETMEMOFILTEXS", "FUNCTION"},
        {"PLOM", "PCKSEMAPHORSERVER", "PACKAGE"}, {"PLOM", "PCKSEMAPHORSERVER", "PACKAGE BODY"},
        {"PLOM", "PCKSEMAPHOR", "PACKAGE"},     {"PLOM", "PCKSEMAPHOR", "PACKAGE BODY"},
        {"PLOM", "PCKAUDITKLIENT", "PACKAGE"},  {"PLOM", "PCKAUDITKLIENT", "PACKAGE BODY"},
        {"PLOM", "PCKAUDITSERVER", "PACKAGE"},  {"PLOM", "PCKAUDITSERVER", "PACKAGE BODY"},
        {"PLOM", "AUDIT_PR107PAR", "TRIGGER"},  {"PLOM", "AUDIT_LOG_LOGIN", "TRIGGER"},
    };
    for (const auto& u : units) {
        SCOPED_TRACE(std::string(u.owner) + "." + u.name + " " + u.type);
        EXPECT_EQ(value(*sys_, std::string("select status from all_objects where owner = '") + u.owner +
                                   "' and object_name = '" + u.name + "' and object_type = '" + u.type + "'"),
                  "VALID");
    }
    EXPECT_EQ(rows(*sys_, "select name || ' ' || type || ' ' || line || ':' || position || ' ' || text from all_errors "
                          "where owner in ('PLOM', 'DIRERU', 'ORVI_UTIL')"),
              std::vector<std::string>{});
}

TEST_F(ServerCodeTest, LogParamKeepsTheUserPerSession) {
    auto admin = logon("ADMIN", "ADMIN");
    EXPECT_EQ(value(*admin, "select plom.pckLogParam.getUser from dual"), "");
    BindSet binds;
    binds.declare("USERDEF1", OraType::Varchar2).value = Value::text("JANEZ");
    admin->execute("BEGIN plom.pckLogParam.initParam(:USERDEF1); END;", binds);
    EXPECT_EQ(value(*admin, "select plom.pckLogParam.getUser from dual"), "JANEZ");
    BindSet none;
    admin->execute("begin plom.pckLogParam.InitParam('ADMIN'); end;", none);
    EXPECT_EQ(value(*admin, "select plom.pckLogParam.getUser from dual"), "ADMIN");

    auto other = logon("ADMIN", "ADMIN");
    EXPECT_EQ(value(*other, "select plom.pckLogParam.getUser from dual"), "") << "state belongs to its session";
    EXPECT_EQ(value(*other, " select PLOM.PCKLogParam.CanUseLargeRB largeRB from dual"), "D");
}

TEST_F(ServerCodeTest, UserIsValidAnswersForEveryListedUser) {
    auto admin = logon("ADMIN", "ADMIN");
    auto users = rows(*admin, "select username, plom.pckOrviLog.userIsValid(userdef1) from plom.isec_users");
    ASSERT_FALSE(users.empty());
    for (const auto& u : users) EXPECT_NE(u.back(), '|') << u;
}

TEST_F(ServerCodeTest, GetSequenceGivesNewJobLogKeysInInserts) {
    auto plom = logon("PLOM", "PLOM");
    for (int i = 0; i < 3; ++i)
        exec(*plom, "insert into plom.job_start_log (log_id, job_name, job_date) "
                    "values (plom.getsequence('JOB_START_LOG'), 'JOB', sysdate)");
    EXPECT_EQ(value(*plom, "select count(distinct log_id) from plom.job_start_log"), "3");
    EXPECT_EQ(errorOf(*plom, "select plom.getsequence('JOB_START_LOG x') from dual"), 20001);
}

TEST_F(ServerCodeTest, ActivateLargeRbSwitchesTheSegmentStatus) {
    auto system = logon("SYSTEM", "MANAGER");
    const std::string status = "select s.status from v$rollstat s, v$rollname n where s.usn = n.usn and n.name = 'RBBIG'";
    for (const char* target : {"ONLINE", "OFFLINE", "ONLINE"}) {
        SCOPED_TRACE(target);
        BindSet none;
        system->execute(std::string("begin orvi_util.activateLARGERB('RBBIG','") + target + "'); end;", none);
        EXPECT_EQ(value(*system, status), target);
    }
    EXPECT_NE(errorOf(*system, "begin orvi_util.activateLARGERB('NO_SUCH_RB','ONLINE'); end;"), 0);
    EXPECT_NE(errorOf(*system, "begin orvi_util.activateLARGERB('RBBIG','SIDEWAYS'); end;"), 0);
}

TEST_F(ServerCodeTest, MemoFilterMatchesScriptTextIgnoringCase) {
    auto admin = logon("ADMIN", "ADMIN");
    BindSet binds;
    binds.declare("CONT", OraType::Long).value = Value::text("CREATE TABLE Plom.Orders (Id NUMBER);\nGRANT select ON x");
    admin->execute("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_cont) "
                   "values ('FILTER_TEST', 1, 'N', :cont)",
                   binds);
    struct Case {
        const char* filter;
        const char* expected;
    } cases[] = {{"orders", "T"}, {"CREATE TABLE", "T"}, {"grant SELECT", "T"}, {"(id number)", "T"},
                 {"ordersx", "F"}, {"DROP", "F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(value(*admin, std::string("select orvi_util.getMemoFiltExs(rowid, '") + c.filter +
                                    "') from orvi_util.orvi_exs where script_name = 'FILTER_TEST'"),
                  c.expected);
    }
}

// A statement longer than any PL/SQL variable is searched in pieces: a match near its end, and one
// across the border of two pieces, are found.
TEST_F(ServerCodeTest, MemoFilterSearchesALongStatementInPieces) {
    auto admin = logon("ADMIN", "ADMIN");
    std::string text(100000, 'x');
    text.replace(99990, 7, "NEAREND");          // near the end
    text.replace(27997, 7, "ACROSSB");          // over the first piece's end (28000 characters)
    BindSet binds;
    binds.declare("CONT", OraType::Long).value = Value::text(text);
    admin->execute("insert into orvi_util.orvi_exs (script_name, script_counter, script_stat, script_cont) "
                   "values ('LONG_FILTER', 1, 'N', :cont)",
                   binds);
    struct Case {
        const char* filter;
        const char* expected;
    } cases[] = {{"nearend", "T"}, {"acrossb", "T"}, {"xACROSSBx", "T"}, {"NOT_THERE", "F"}, {"xxxxxxxxxxxy", "F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(value(*admin, std::string("select orvi_util.getMemoFiltExs(rowid, '") + c.filter +
                                    "') from orvi_util.orvi_exs where script_name = 'LONG_FILTER'"),
                  c.expected);
    }
}

TEST_F(ServerCodeTest, DodeliPraviceRunsWithTheOwnersRightsAndRaisesOnFailure) {
    auto janez = logon("JANEZ", "JANEZ");
    EXPECT_EQ(errorOf(*janez, "select count(*) from plom.orvisemaphor"), 942);
    BindSet none;
    sys_->execute("begin plom.dodeliPravice('GRANT SELECT ON ORVISEMAPHOR TO JANEZ'); end;", none);
    EXPECT_EQ(errorOf(*janez, "select count(*) from plom.orvisemaphor"), 0);

    exec(*sys_, "create table direru.pravice_t (a number)");
    sys_->execute("begin direru.dodeliPravice('GRANT SELECT ON PRAVICE_T TO JANEZ'); end;", none);
    EXPECT_EQ(errorOf(*janez, "select count(*) from direru.pravice_t"), 0);

    EXPECT_EQ(errorOf(*sys_, "begin plom.dodeliPravice('GRANT SELECT ON NO_SUCH_TABLE TO JANEZ'); end;"), 942);
}

} // namespace
} // namespace engine::testing
