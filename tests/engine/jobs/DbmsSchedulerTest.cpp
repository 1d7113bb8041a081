// DBMS_SCHEDULER: what each call does to a job's state in ALL_SCHEDULER_JOBS, or the error it gives.
#include "JobFixture.h"

namespace engine::testing {
namespace {

class DbmsSchedulerTest : public JobFixture {
protected:
    // A one-time job of PLOM's that waits on the pipe `pipe` (forever, until a message or a break).
    void createWaitingJob(const std::string& name, const std::string& pipe) {
        // AUTO_DROP FALSE keeps the job's row after its run so its final state can be read. Inside
        // the action the doubled quotes become the quotes around the pipe name.
        exec(*plom, "BEGIN SYS.DBMS_SCHEDULER.CREATE_JOB(job_name => 'PLOM." + name +
                        "', job_type => 'PLSQL_BLOCK', job_action => 'DECLARE r NUMBER; BEGIN r := "
                        "DBMS_PIPE.RECEIVE_MESSAGE(''" + pipe + "''); END;', start_date => SYSDATE, "
                        "repeat_interval => NULL, end_date => NULL, job_class => 'DEFAULT_JOB_CLASS', "
                        "comments => 'waits'); DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM." + name + "', 'AUTO_DROP', FALSE); END;");
    }

    std::string state(const std::string& name) {
        // Reads the state through plom's session by job name alone, without the owner.
        return value(*plom, "SELECT state FROM all_scheduler_jobs WHERE job_name = '" + name + "'");
    }

    bool waitForState(const std::string& name, const std::string& wanted) {
        return waitUntil([&] { return state(name) == wanted; });
    }

    // Sends a message on the pipe from admin, which ends the wait of any job blocked on it.
    void release(const std::string& pipe) {
        exec(*admin, "DECLARE r NUMBER; BEGIN DBMS_PIPE.PACK_MESSAGE('go'); r := DBMS_PIPE.SEND_MESSAGE('" + pipe + "'); END;");
    }
};

TEST_F(DbmsSchedulerTest, AJobIsCreatedDisabledWithItsAttributes) {
    createWaitingJob("LOCK_JOB", "W1");
    // Creating a second job with the same name gives 27477.
    EXPECT_EQ(errorOf(*plom, "BEGIN DBMS_SCHEDULER.CREATE_JOB('PLOM.LOCK_JOB', 'PLSQL_BLOCK', 'null;'); END;"), 27477);
    exec(*plom, R"(BEGIN
  SYS.DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.LOCK_JOB', 'RESTARTABLE', TRUE);
  SYS.DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.LOCK_JOB', 'LOGGING_LEVEL', SYS.DBMS_SCHEDULER.LOGGING_RUNS);
  SYS.DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.LOCK_JOB', 'MAX_FAILURES', 10);
  SYS.DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.LOCK_JOB', 'AUTO_DROP', FALSE);
  SYS.DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.LOCK_JOB', 'RESTART_ON_RECOVERY', TRUE);
  SYS.DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.LOCK_JOB', 'RESTART_ON_FAILURE', FALSE);
  SYS.DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.LOCK_JOB', 'STOP_ON_WINDOW_CLOSE', FALSE);
END;)");
    // A job is created disabled, with state DISABLED, and the LOGGING_RUNS constant shows as RUNS.
    EXPECT_EQ(rows(*plom, "SELECT owner, job_name, job_type, enabled, state, restartable, logging_level, max_failures, "
                          "auto_drop, restart_on_recovery, restart_on_failure, stop_on_window_close, comments "
                          "FROM all_scheduler_jobs"),
              std::vector<std::string>{"PLOM|LOCK_JOB|PLSQL_BLOCK|FALSE|DISABLED|TRUE|RUNS|10|FALSE|TRUE|FALSE|FALSE|waits"});
    // An unknown attribute and a value of the wrong type both give 27469; an unknown job gives
    // 27475; a calendar repeat_interval gives 3001.
    const std::vector<std::pair<std::string, int>> refused = {
        {"SET_ATTRIBUTE('PLOM.LOCK_JOB', 'NO_SUCH', TRUE)", 27469},
        {"SET_ATTRIBUTE('PLOM.LOCK_JOB', 'MAX_FAILURES', TRUE)", 27469},
        {"SET_ATTRIBUTE('PLOM.NONE', 'RESTARTABLE', TRUE)", 27475},
        {"ENABLE('PLOM.NONE')", 27475},
        {"CREATE_JOB('PLOM.CAL', 'PLSQL_BLOCK', 'null;', repeat_interval => 'FREQ=DAILY')", 3001},
    };
    for (const auto& [call, code] : refused) EXPECT_EQ(errorOf(*plom, "BEGIN DBMS_SCHEDULER." + call + "; END;"), code) << call;
    // Another user's schema needs CREATE ANY JOB.
    EXPECT_EQ(errorOf(*admin, "BEGIN DBMS_SCHEDULER.CREATE_JOB('PLOM.X', 'PLSQL_BLOCK', 'null;'); END;"), 27486);
}

TEST_F(DbmsSchedulerTest, RunJobInTheBackgroundNeedsTheQueueAndRefusesARunningJob) {
    createWaitingJob("LOCK_JOB", "W2");
    // With no queue processes, a background RUN_JOB is refused with 27492.
    EXPECT_EQ(errorOf(*plom, "BEGIN DBMS_SCHEDULER.RUN_JOB('PLOM.LOCK_JOB', USE_CURRENT_SESSION => FALSE); END;"), 27492);
    queueProcesses(1);
    exec(*plom, "BEGIN DBMS_SCHEDULER.RUN_JOB(job_name => 'PLOM.LOCK_JOB', USE_CURRENT_SESSION => FALSE); END;");
    ASSERT_TRUE(waitForState("LOCK_JOB", "RUNNING"));
    // While the run is still going, run_count stays 0 but last_start_date is already set.
    EXPECT_EQ(value(*plom, "SELECT run_count || ' ' || CASE WHEN last_start_date IS NOT NULL THEN 'started' END "
                           "FROM all_scheduler_jobs"),
              "0 started");
    // A running job refuses both another RUN_JOB and DISABLE with 27478.
    EXPECT_EQ(errorOf(*plom, "BEGIN DBMS_SCHEDULER.RUN_JOB('PLOM.LOCK_JOB', FALSE); END;"), 27478);
    EXPECT_EQ(errorOf(*plom, "BEGIN DBMS_SCHEDULER.DISABLE('PLOM.LOCK_JOB'); END;"), 27478);
    release("W2");
    // A one-time job that is not dropped automatically ends SUCCEEDED and disabled.
    ASSERT_TRUE(waitForState("LOCK_JOB", "SUCCEEDED"));
    // After the run, enabled is FALSE, run_count is 1 and failure_count is 0.
    EXPECT_EQ(value(*plom, "SELECT enabled || ' ' || run_count || ' ' || failure_count FROM all_scheduler_jobs"),
              "FALSE 1 0");
}

TEST_F(DbmsSchedulerTest, EnableSchedulesAndTheRunnerStartsTheJob) {
    exec(*plom, "CREATE TABLE plom.ran (n NUMBER)");
    exec(*plom, "BEGIN DBMS_SCHEDULER.CREATE_JOB('PLOM.ONCE', 'PLSQL_BLOCK', 'INSERT INTO plom.ran VALUES (1);', "
                "auto_drop => FALSE); END;");
    // ENABLE moves the job to SCHEDULED; the runner started afterwards picks it up.
    exec(*plom, "BEGIN DBMS_SCHEDULER.ENABLE('PLOM.ONCE'); END;");
    EXPECT_EQ(state("ONCE"), "SCHEDULED");
    queueProcesses(1);
    ASSERT_TRUE(waitForState("ONCE", "SUCCEEDED"));
    EXPECT_EQ(value(*plom, "SELECT count(*) FROM plom.ran"), "1");

    // A job that fails counts its failures; at MAX_FAILURES it is broken.
    exec(*plom, "BEGIN DBMS_SCHEDULER.CREATE_JOB('PLOM.FAILS', 'PLSQL_BLOCK', 'RAISE_APPLICATION_ERROR(-20001, ''no'');', "
                "auto_drop => FALSE); DBMS_SCHEDULER.SET_ATTRIBUTE('PLOM.FAILS', 'MAX_FAILURES', 1); "
                "DBMS_SCHEDULER.ENABLE('PLOM.FAILS'); END;");
    ASSERT_TRUE(waitForState("FAILS", "BROKEN"));
    EXPECT_EQ(value(*plom, "SELECT failure_count || enabled FROM all_scheduler_jobs WHERE job_name = 'FAILS'"), "1FALSE");
}

TEST_F(DbmsSchedulerTest, StopJobBreaksAWaitingRunAndRefusesAnIdleJob) {
    createWaitingJob("LOCK_JOB", "W3");
    // Stopping a job that is not running gives 27366.
    EXPECT_EQ(errorOf(*plom, "BEGIN DBMS_SCHEDULER.STOP_JOB('PLOM.LOCK_JOB'); END;"), 27366);
    queueProcesses(1);
    // The positional FALSE asks for a background run, and the job is enabled in the same block.
    exec(*plom, "BEGIN DBMS_SCHEDULER.RUN_JOB('PLOM.LOCK_JOB', FALSE); DBMS_SCHEDULER.ENABLE('PLOM.LOCK_JOB'); END;");
    ASSERT_TRUE(waitForState("LOCK_JOB", "RUNNING"));
    // The stop returns once the run has ended.
    exec(*plom, "BEGIN DBMS_SCHEDULER.STOP_JOB(job_name => 'PLOM.LOCK_JOB', force => TRUE); END;");
    // No wait is needed here, since STOP_JOB returns only after the run has ended.
    EXPECT_EQ(state("LOCK_JOB"), "STOPPED");
    exec(*plom, "BEGIN DBMS_SCHEDULER.DISABLE(name => 'PLOM.LOCK_JOB'); END;");
    EXPECT_EQ(value(*plom, "SELECT state || ' ' || enabled FROM all_scheduler_jobs"), "DISABLED FALSE");
    // No job session is left once the stop has returned.
    EXPECT_EQ(value(*plom, "SELECT count(*) FROM v$session WHERE program LIKE 'oracle (J%'"), "0");
    exec(*plom, "BEGIN DBMS_SCHEDULER.DROP_JOB('PLOM.LOCK_JOB'); END;");
    EXPECT_EQ(value(*plom, "SELECT count(*) FROM all_scheduler_jobs"), "0");
}

TEST_F(DbmsSchedulerTest, RunJobInTheCurrentSessionRunsAtOnce) {
    exec(*plom, "CREATE TABLE plom.ran (n NUMBER)");
    // RUN_JOB defaults to the current session, so the run has finished by the time the call
    // returns, and no polling is needed.
    exec(*plom, "BEGIN DBMS_SCHEDULER.CREATE_JOB('PLOM.NOW', 'STORED_PROCEDURE', 'DBMS_OUTPUT.DISABLE', auto_drop => FALSE); END;");
    exec(*plom, "BEGIN DBMS_SCHEDULER.RUN_JOB('PLOM.NOW'); END;");
    EXPECT_EQ(value(*plom, "SELECT state || ' ' || run_count FROM all_scheduler_jobs"), "SUCCEEDED 1");
}

} // namespace
} // namespace engine::testing
