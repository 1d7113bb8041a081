// DBMS_JOB: submissions in the caller's transaction, the calls on one's own jobs, and runs of the job runner.
#include "JobFixture.h"

namespace engine::testing {
namespace {

class DbmsJobTest : public JobFixture {};

TEST_F(DbmsJobTest, SubmitTakesPositionalNamedAndQualifiedCallsAndGivesTheNumberBack) {
    // The same submission three ways: positional with an interval, named with no interval, and
    // SYS-qualified with a NULL interval assigned through a local variable.
    const char* calls[] = {
        "BEGIN DBMS_JOB.SUBMIT(:j, 'null;', SYSDATE + 1, 'SYSDATE + 1'); END;",
        "BEGIN DBMS_JOB.SUBMIT(what => 'null;', job => :j, next_date => SYSDATE + 1); END;",
        "DECLARE n NUMBER; BEGIN SYS.DBMS_JOB.SUBMIT(n, 'begin null; end;', SYSDATE + 1, NULL); :j := n; END;",
    };
    // In a fresh queue the numbers start at 1 and rise by one per submission.
    std::vector<std::int64_t> numbers;
    for (const char* call : calls) {
        BindSet binds;
        // J is an output bind, read back after execute as the job number.
        binds.declare("J", OraType::Number);
        plom->execute(call, binds);
        numbers.push_back(binds.find("J")->value.asInteger());
    }
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3}));
    plom->commit();
    // An interval that is omitted or NULL shows as the text null, and a NULL failures count shows
    // as '-' through nvl.
    EXPECT_EQ(rows(*plom, "SELECT job || ' ' || log_user || ' ' || priv_user || ' ' || broken || ' ' || interval || ' ' || "
                          "nvl(to_char(failures), '-') || ' ' || what FROM dba_jobs ORDER BY job"),
              (std::vector<std::string>{"1 PLOM PLOM N SYSDATE + 1 - null;", "2 PLOM PLOM N null - null;",
                                        "3 PLOM PLOM N null - begin null; end;"}));
}

TEST_F(DbmsJobTest, ASubmissionIsPartOfTheCallersTransaction) {
    // submit returns the new job's number.
    const auto job = submit(*plom, "null;");
    // Other sessions can read it before the commit, as they can any uncommitted row here.
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM all_jobs WHERE job = " + std::to_string(job)), "1");
    // The submission opened plom's transaction, so the rollback takes the job away again.
    EXPECT_TRUE(plom->inTransaction());
    plom->rollback();
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM all_jobs"), "0");

    const auto kept = submit(*plom, "null;");
    plom->commit();
    // REMOVE also runs inside the caller's transaction; rolling it back restores the committed
    // job, so the count stays 1.
    exec(*plom, "BEGIN DBMS_JOB.REMOVE(" + std::to_string(kept) + "); END;");
    plom->rollback();
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM all_jobs"), "1");
}

TEST_F(DbmsJobTest, BrokenRemoveAndRunActOnTheCallersOwnJob) {
    exec(*plom, "CREATE TABLE plom.ran (n NUMBER)");
    // The name job inside the job's text resolves to the job's own number, which is why ran is
    // later expected to hold that number.
    const auto job = std::to_string(submit(*plom, "INSERT INTO plom.ran VALUES (job);"));
    plom->commit();

    exec(*plom, "BEGIN DBMS_JOB.BROKEN(" + job + ", TRUE); END;");
    // Marking a job broken sets next_date to the year 4000.
    EXPECT_EQ(value(*plom, "SELECT broken || to_char(next_date, 'YYYY') FROM user_jobs"), "Y4000");
    // RUN runs even a broken job, in the caller's session.
    exec(*plom, "BEGIN DBMS_JOB.RUN(" + job + "); END;");
    EXPECT_EQ(value(*plom, "SELECT n FROM plom.ran"), job);
    EXPECT_EQ(value(*plom, "SELECT count(*) FROM user_jobs"), "0");   // 'null' interval: done after one run

    // With an interval of SYSDATE + 1, a successful run leaves failures at 0, broken at N and
    // next_date about a day ahead.
    const auto second = std::to_string(submit(*plom, "INSERT INTO plom.ran VALUES (job);", "SYSDATE + 1"));
    exec(*plom, "BEGIN DBMS_JOB.RUN(" + second + "); END;");
    EXPECT_EQ(value(*plom, "SELECT failures || ' ' || broken || ' ' || CASE WHEN last_date IS NOT NULL "
                           "AND next_date > SYSDATE + 0.9 THEN 'next day' END FROM user_jobs"),
              "0 N next day");
    exec(*plom, "BEGIN DBMS_JOB.REMOVE(" + second + "); END;");
    EXPECT_EQ(value(*plom, "SELECT count(*) FROM user_jobs"), "0");
}

TEST_F(DbmsJobTest, AnotherUsersOrAnUnknownJobIsNotInTheQueue) {
    const auto job = std::to_string(submit(*plom, "null;"));
    plom->commit();
    // Neither admin's calls on plom's job nor job 999 find a job; each gives 23421.
    for (const std::string call : {"DBMS_JOB.REMOVE(" + job + ")", "DBMS_JOB.BROKEN(" + job + ", TRUE)",
                                   "DBMS_JOB.RUN(" + job + ")", std::string("DBMS_JOB.REMOVE(999)")})
        EXPECT_EQ(errorOf(*admin, "BEGIN " + call + "; END;"), 23421) << call;
}

TEST_F(DbmsJobTest, WhatThatDoesNotCompileIsRefusedUnlessNotParsed) {
    // A what that does not compile gives 6550; no_parse => TRUE accepts it with code 0; an
    // interval of SYSDATE - 1 gives 23420.
    EXPECT_EQ(errorOf(*plom, "DECLARE j NUMBER; BEGIN DBMS_JOB.SUBMIT(j, 'no_such_procedure;'); END;"), 6550);
    EXPECT_EQ(errorOf(*plom, "DECLARE j NUMBER; BEGIN DBMS_JOB.SUBMIT(j, 'no_such_procedure;', no_parse => TRUE); END;"), 0);
    EXPECT_EQ(errorOf(*plom, "DECLARE j NUMBER; BEGIN DBMS_JOB.SUBMIT(j, 'null;', SYSDATE, 'SYSDATE - 1'); END;"), 23420);
}

TEST_F(DbmsJobTest, TheRunnerRunsADueJobInItsOwnSessionAndRemovesItAfterItsOnlyRun) {
    // One runner process. The job blocks on a pipe receive, so it stays running while the checks
    // below look at it.
    queueProcesses(1);
    const auto job = std::to_string(
        submit(*plom, "DECLARE r NUMBER; BEGIN r := DBMS_PIPE.RECEIVE_MESSAGE('JOBWAIT'); END;"));
    plom->commit();
    // waitUntil polls until the condition holds and returns false if it never does.
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM dba_jobs_running WHERE job = " + job) == "1"; }));
    const std::string sid = value(*admin, "SELECT sid FROM dba_jobs_running WHERE job = " + job);
    // The run must use its own session, not the submitter's.
    EXPECT_NE(sid, std::to_string(plom->sessionId()));
    // The run is registered just before its session starts its call.
    const std::string session = "SELECT username || ' ' || status || ' ' || program FROM v$session WHERE sid = " + sid;
    EXPECT_TRUE(waitUntil([&] { return value(*admin, session) == "PLOM ACTIVE oracle (J000)"; })) << value(*admin, session);
    // this_date is set for as long as the run lasts.
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM dba_jobs WHERE this_date IS NOT NULL AND job = " + job), "1");

    // Sending on the pipe lets the job finish; its interval is null, so its row goes after this
    // single run.
    exec(*plom, "DECLARE r NUMBER; BEGIN DBMS_PIPE.PACK_MESSAGE('go'); r := DBMS_PIPE.SEND_MESSAGE('JOBWAIT'); END;");
    EXPECT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM dba_jobs") == "0"; }));
    // The job's row goes with the run's commit; its session ends just after.
    EXPECT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM v$session WHERE sid = " + sid) == "0"; }));
}

TEST_F(DbmsJobTest, AnUncommittedSubmissionNeverRunsAndAFailureCounts) {
    exec(*plom, "CREATE TABLE plom.ran (n NUMBER)");
    // Two runners, with one job left uncommitted and one committed by admin.
    queueProcesses(2);
    const auto pending = submit(*plom, "INSERT INTO plom.ran VALUES (job);");
    const auto failing = std::to_string(submit(*admin, "RAISE_APPLICATION_ERROR(-20001, 'no');", "SYSDATE + 1"));
    admin->commit();
    // Both were due when the runner ran the committed one.
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT nvl(failures, 0) FROM dba_jobs WHERE job = " + failing) == "1"; }));
    // After a failure the job is not broken, next_date has moved later, and this_date is cleared.
    EXPECT_EQ(value(*admin, "SELECT broken || ' ' || CASE WHEN next_date > SYSDATE THEN 'later' END || ' ' || "
                            "nvl(to_char(this_date), '-') FROM dba_jobs WHERE job = " + failing),
              "N later -");
    // An empty ran shows that the uncommitted job never ran.
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM plom.ran"), "0");
    // The rollback discards the pending submission along with its row.
    plom->rollback();
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM dba_jobs WHERE job = " + std::to_string(pending)), "0");
}

// As in Oracle, a job works with its owner's direct grants: a privilege held through a role
// serves the owner's own session but not the job.
TEST_F(DbmsJobTest, AJobHasItsOwnersDirectGrantsOnly) {
    // jx gets CREATE ANY TABLE only through the role maker.
    for (const char* sql : {"CREATE ROLE maker", "GRANT CREATE ANY TABLE TO maker", "CREATE USER jx IDENTIFIED BY jx",
                            "GRANT CREATE SESSION TO jx", "GRANT maker TO jx"})
        exec(*plom, sql);
    auto jx = logon("JX", "JX");
    // In jx's own session the role's privilege is enough to create the table.
    exec(*jx, "CREATE TABLE direru.by_session (n NUMBER)");
    queueProcesses(1);
    const auto refused = std::to_string(submit(*jx, "EXECUTE IMMEDIATE 'CREATE TABLE direru.by_role (n NUMBER)';", "SYSDATE + 1"));
    jx->commit();
    // The same statement run as a job fails once, and the table never appears.
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT nvl(failures, 0) FROM dba_jobs WHERE job = " + refused) == "1"; }));
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM all_tables WHERE owner = 'DIRERU' AND table_name = 'BY_ROLE'"), "0");

    // Once jx holds the privilege directly, the job succeeds, and its row goes after its only run.
    exec(*plom, "GRANT CREATE ANY TABLE TO jx");
    const auto granted = std::to_string(submit(*jx, "EXECUTE IMMEDIATE 'CREATE TABLE direru.by_grant (n NUMBER)';"));
    jx->commit();
    ASSERT_TRUE(waitUntil([&] { return value(*admin, "SELECT count(*) FROM dba_jobs WHERE job = " + granted) == "0"; }));
    EXPECT_EQ(value(*admin, "SELECT count(*) FROM all_tables WHERE owner = 'DIRERU' AND table_name = 'BY_GRANT'"), "1");
}

} // namespace
} // namespace engine::testing
