// What the server-job windows rely on besides the job packages: ALTER SYSTEM's checks and the
// runner following them, direct grants, triggers by owner and the pipes dictionary query.
#include "JobFixture.h"

#include <sqlite3.h>

namespace engine::testing {
namespace {

// Adds nothing to JobFixture: each test starts from a fresh database with the PLOM and ADMIN
// sessions logged on.
class ServerJobSupportTest : public JobFixture {};

TEST_F(ServerJobSupportTest, AlterSystemChecksTheNameAndTheValue) {
    // A fresh database starts with job_queue_processes at 0, so no job runs until a test raises
    // it.
    EXPECT_EQ(value(*plom, "SELECT value FROM v$parameter WHERE name = 'job_queue_processes'"), "0");
    // Each case pairs a setting with the error code it must give, 0 meaning accepted: whole
    // numbers up to 1000 pass, while text, a fraction or 1001 are refused, and an unknown name or
    // a bad value of another parameter each fail with their own code.
    const std::vector<std::pair<std::string, int>> cases = {
        {"job_queue_processes=2", 0},
        {"job_queue_processes = abc", 2017},
        {"job_queue_processes=2.5", 2017},
        {"job_queue_processes=1001", 68},
        {"job_queue_processes=1000", 0},
        {"no_such_parameter=1", 2065},
        {"log_archive_start=maybe", 96},
        {"nls_territory='SLOVENIA'", 0},
    };
    // The cases run in list order on one session, and the failing setting is printed; the check
    // below relies on 1000 being the last job_queue_processes case.
    for (const auto& [setting, code] : cases) EXPECT_EQ(errorOf(*plom, "alter system set " + setting), code) << setting;
    // A refused value leaves the last good one.
    EXPECT_EQ(value(*plom, "SELECT value FROM v$parameter WHERE name = 'job_queue_processes'"), "1000");
}

TEST_F(ServerJobSupportTest, TheRunnerFollowsTheQueueSizeAtOnce) {
    // The job below is committed while the queue size is still 0, so it can only run once
    // queueProcesses raises the size, with no restart in between.
    exec(*plom, "CREATE TABLE plom.ran (n NUMBER)");
    submit(*plom, "INSERT INTO plom.ran VALUES (1);");
    plom->commit();
    queueProcesses(1);
    // Polls through ADMIN, a session other than the submitter, within waitUntil's 60-second limit.
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM plom.ran") == "1"; }));
    // With 0 nothing starts; a job that waits goes on.
    const auto waiting = std::to_string(submit(*plom, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.RECEIVE_MESSAGE('HOLD'); END;"));
    plom->commit();
    // The blocking job must be seen running before the size drops; otherwise it might never have
    // started, and the test would show nothing about a running job going on.
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM dba_jobs_running") == "1"; }));
    queueProcesses(0);
    // Due after the drop to 0, this job must never start.
    submit(*plom, "INSERT INTO plom.ran VALUES (2);");
    plom->commit();
    // Sending on HOLD lets the blocked job's receive return so its run can end.
    exec(*admin, "DECLARE r NUMBER; BEGIN DBMS_PIPE.PACK_MESSAGE('go'); r := DBMS_PIPE.SEND_MESSAGE('HOLD'); END;");
    // With the default null interval the job leaves dba_jobs once its run ends, so this waits for
    // the blocked job to finish.
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM dba_jobs WHERE job = " + waiting) == "0"; }));
    // Still 1: the second insert job never ran, since the size was 0 when it became due.
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM plom.ran"), "1");
}

// The runner does not keep the database open: closing it breaks the runs (their work rolls back),
// and the next open runs them again as after an instance restart.
TEST_F(ServerJobSupportTest, ClosingBreaksRunningJobsAndTheNextOpenRunsThemAgain) {
    exec(*plom, "CREATE TABLE plom.ran (n NUMBER)");
    // The job inserts a row and then blocks on pipe J1, so the close catches it in the middle of
    // its run.
    const auto job = std::to_string(
        submit(*plom, "INSERT INTO plom.ran VALUES (1); DECLARE r NUMBER; BEGIN r := DBMS_PIPE.RECEIVE_MESSAGE('J1'); END;"));
    plom->commit();
    // Two enabled scheduler jobs, each blocking on a pipe of its own name, differ only in
    // RESTART_ON_RECOVERY; the doubled quotes are SQL's escape inside the action literal.
    for (const std::string name : {"RESTARTS", "STAYS"})
        exec(*plom, "BEGIN DBMS_SCHEDULER.CREATE_JOB('PLOM." + name + "', 'PLSQL_BLOCK', 'DECLARE r NUMBER; BEGIN "
                    "r := DBMS_PIPE.RECEIVE_MESSAGE(''" + name + "''); END;', auto_drop => FALSE); "
                    "DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM." + name + "', 'RESTART_ON_RECOVERY', " +
                    (name == "RESTARTS" ? "TRUE" : "FALSE") + "); DBMS_SCHEDULER.ENABLE('PLOM." + name + "'); END;");
    // Three processes give room for the DBMS_JOB job and both scheduler jobs to block at once.
    queueProcesses(3);
    // Gives both running counts as one text, DBMS_JOB first, such as "1 2"; on failure the
    // streamed value shows which fell short.
    const std::string running = "SELECT (SELECT count(*) FROM dba_jobs_running) || ' ' || "
                                "(SELECT count(*) FROM all_scheduler_jobs WHERE state = 'RUNNING') FROM dual";
    ASSERT_TRUE(waitUntil([&] { return value(*admin, running) == "1 2"; })) << value(*admin, running);
    // Makes sure the first run has executed its insert before the database closes.
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM plom.ran") == "1"; }));

    // Sessions go before the database handle, so nothing uses it while it closes; server_ stays
    // and opens the same file again.
    admin.reset();
    plom.reset();
    db_.reset();
    db_ = server_->open(file("db.kdb"));
    plom = logon("PLOM", "PLOM");
    admin = logon("ADMIN", "ADMIN");

    // STAYS, with RESTART_ON_RECOVERY FALSE, comes back stopped instead of running again.
    EXPECT_EQ(value(*plom, "SELECT state FROM all_scheduler_jobs WHERE job_name = 'STAYS'"), "STOPPED");
    // "1 1": the DBMS_JOB job and RESTARTS are running again, blocked on their pipes once more.
    ASSERT_TRUE(waitUntil([&] { return value(*admin, running) == "1 1"; })) << value(*admin, running);
    EXPECT_EQ(value(*plom, "SELECT state FROM all_scheduler_jobs WHERE job_name = 'RESTARTS'"), "RUNNING");
    // The rerun has the same job number, not a new submission.
    EXPECT_EQ(value(*admin, "SELECT job FROM dba_jobs_running"), job);
    // Once the new run has ended, only its row is there: the broken run's insert was rolled back.
    exec(*admin, "DECLARE r NUMBER; BEGIN DBMS_PIPE.PACK_MESSAGE('go'); r := DBMS_PIPE.SEND_MESSAGE('J1'); END;");
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM dba_jobs WHERE job = " + job) == "0"; }));
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM plom.ran"), "1");
}

TEST_F(ServerJobSupportTest, SystemPrivilegesListDirectGrantsOnly) {
    // Expected count of the EXECUTE ANY PROCEDURE rows per grantee, as text, since value returns
    // text.
    const std::vector<std::pair<std::string, std::string>> cases = {{"PLOM", "1"}, {"ADMIN", "1"}, {"SYSTEM", "0"}, {"JANEZ", "0"}};
    for (const auto& [user, count] : cases)
        EXPECT_EQ(value(*admin, "select count(*) stevilo from dba_sys_privs where grantee='" + user +
                                    "' and privilege='EXECUTE ANY PROCEDURE'"),
                  count)
            << user;
}

TEST_F(ServerJobSupportTest, AuditTriggersAreListedAndAlteredByOwner) {
    // The six AUDIT triggers of PLOM in a fresh database, in name order, two of them disabled.
    EXPECT_EQ(rows(*plom, "select trigger_name || ' ' || status from all_triggers where owner = 'PLOM' and "
                          "trigger_name like 'AUDIT%' order by trigger_name"),
              (std::vector<std::string>{"AUDIT_ARTIKLI ENABLED", "AUDIT_ISEC_USERS ENABLED", "AUDIT_LOG_LOGIN DISABLED",
                                        "AUDIT_ORVI_ALM DISABLED", "AUDIT_PARTNERJI ENABLED", "AUDIT_PR107PAR ENABLED"}));
    // The doubled backslash in C++ leaves one in SQL, where with ESCAPE it makes the underscore
    // literal instead of a wildcard; all six triggers must be VALID.
    EXPECT_EQ(value(*plom, "select count(*) from all_objects where object_name like 'AUDIT\\_%' escape '\\' "
                           "and object_type = 'TRIGGER' and status = 'VALID'"),
              "6");
    struct Case {
        Session* session;
        std::string statement;
        int code;
    };
    // Order matters: PLOM enables and then disables AUDIT_LOG_LOGIN, leaving it disabled as it
    // started; the last case shows an unqualified name resolves in the caller's own schema.
    const std::vector<Case> cases = {
        {plom.get(), "ALTER TRIGGER PLOM.AUDIT_LOG_LOGIN ENABLE", 0},
        {plom.get(), "ALTER TRIGGER AUDIT_LOG_LOGIN DISABLE", 0},
        {admin.get(), "ALTER TRIGGER PLOM.AUDIT_LOG_LOGIN ENABLE", 1031},   // no ALTER ANY TRIGGER
        {admin.get(), "ALTER TRIGGER audit_log_login ENABLE", 4080},       // ADMIN's own schema has none
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(*c.session, c.statement), c.code) << c.statement;
}

TEST_F(ServerJobSupportTest, ThePipesQueryNamesOwnersAndFindsHangingPipes) {
    // GONE exists only to own a pipe and then be dropped, leaving a pipe whose owner id matches no
    // user.
    exec(*plom, "CREATE USER gone IDENTIFIED BY gone");
    exec(*plom, "GRANT CREATE SESSION TO gone");
    {
        auto gone = logon("GONE", "GONE");
        exec(*gone, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.CREATE_PIPE('LOCK99'); END;");
    }
    // OTHER matches none of the name patterns, so it is never listed.
    exec(*admin, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.CREATE_PIPE('ALARM5'); r := DBMS_PIPE.CREATE_PIPE('OTHER'); END;");
    exec(*plom, "DROP USER gone");
    // The outer join keeps pipes without a user, whose NULL username passes the SYS filter through
    // NVL; with :allPipes other than '*', only such orphaned pipes remain.
    const std::string pipes =
        "select pi.ownerid,us.username,pi.type,pi.pipe_size,pi.name from V$DB_PIPES pi, all_USERS us "
        "where (name like 'LOCK%' or name like 'ALARM%' or name='AUDIT' or name='SEMAPHOR' or name like 'IZAS%') and "
        "us.user_id(+)=pi.ownerid and nvl(us.username,'XXX')<>'SYS' and "
        "(:allPipes='*' or pi.ownerid not in (select user_id from all_users)) order by pi.name";
    BindSet all;
    all.declare("ALLPIPES", OraType::Varchar2).value = Value::text("*");
    auto listed = [&](const std::string& allPipes) {
        BindSet binds;
        binds.declare("ALLPIPES", OraType::Varchar2).value = Value::text(allPipes);
        auto result = admin->execute(pipes, binds);
        std::vector<std::string> names;
        std::vector<Value> row;
        while (result.cursor->fetch(row)) names.push_back(text(row[4]) + "/" + text(row[1]));
        return names;
    };
    EXPECT_EQ(listed("*"), (std::vector<std::string>{"ALARM5/ADMIN", "LOCK99/"}));
    EXPECT_EQ(listed("N"), std::vector<std::string>{"LOCK99/"});
}

} // namespace
} // namespace engine::testing

namespace engine::testing {
namespace {

// A file made before the scheduler kept every attribute still opens, and its jobs gain them.
TEST_F(ServerJobSupportTest, AnOlderFileGainsTheSchedulerAttributes) {
    exec(*plom, "BEGIN DBMS_SCHEDULER.CREATE_JOB('PLOM.OLD', 'PLSQL_BLOCK', 'null;'); END;");
    // Sessions, database and server are all released before SQLite opens the file directly.
    admin.reset();
    plom.reset();
    db_.reset();
    server_.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file("db.kdb").c_str(), &db), SQLITE_OK);
        // Rebuilds SYS.SCHEDULER_JOB$ with only the listed columns, dropping every other one;
        // legacy_alter_table keeps the rename from rewriting references to the table in triggers
        // and views.
        const char* older = R"(PRAGMA legacy_alter_table = ON;
ALTER TABLE "SYS.SCHEDULER_JOB$" RENAME TO "SYS.SCHEDULER_JOB$NEW";
CREATE TABLE "SYS.SCHEDULER_JOB$" AS SELECT "OWNER", "JOB_NAME", "JOB_TYPE", "JOB_ACTION", "NUMBER_OF_ARGUMENTS",
  "START_DATE", "REPEAT_INTERVAL", "END_DATE", "JOB_CLASS", "ENABLED", "AUTO_DROP", "STATE", "RUN_COUNT",
  "FAILURE_COUNT", "LAST_START_DATE", "LAST_RUN_DURATION", "NEXT_RUN_DATE", "COMMENTS", "CTIME" FROM "SYS.SCHEDULER_JOB$NEW";
DROP TABLE "SYS.SCHEDULER_JOB$NEW";)";
        ASSERT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // A new server opening the rebuilt file must give the existing job the missing attributes with
    // their defaults, FALSE and RUNS below.
    server_ = std::make_unique<Server>();
    db_ = server_->open(file("db.kdb"));
    plom = logon("PLOM", "PLOM");
    EXPECT_EQ(value(*plom, "SELECT job_name || ' ' || restart_on_recovery || ' ' || logging_level FROM all_scheduler_jobs"),
              "OLD FALSE RUNS");
    // The added attribute can be written as well as read.
    exec(*plom, "BEGIN DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.OLD', 'RESTART_ON_RECOVERY', TRUE); END;");
    EXPECT_EQ(value(*plom, "SELECT restart_on_recovery FROM all_scheduler_jobs"), "TRUE");
}

} // namespace
} // namespace engine::testing
