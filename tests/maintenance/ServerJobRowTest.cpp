// The job row of the lock and audit windows: who may start, what a start submits or creates,
// stop and kill with their confirmations and log rows, and the failure flag.
#include "MaintenanceFixture.h"

#include "maintenance/TdlgConfirm.h"
#include "maintenance/TdmUsers.h"
#include "maintenance/TfmAudit.h"
#include "maintenance/TfmAuditOra19.h"
#include "maintenance/TfmLock.h"
#include "maintenance/TfmLockOra19.h"
#include "ui/DataSetLineEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using maintenance::TConfirmOutput;
using platform::DialogResult;

namespace {

// Gives each test a confirmation stub and a reader for the job start log. The windows under test
// are built on the fixture's main session.
class ServerJobRowTest : public MaintenanceFixture {
protected:
    // Answers the confirmation dialog, and counts how often it was asked.
    template <class W>
    void confirmWith(W& window, bool confirm, const QString& name = QStringLiteral("Novak Janez"),
                     const QString& reason = QStringLiteral("vzdrzevanje")) {
        // The lambda captures the answer by value, so the window can call it long after this
        // helper returns. It also captures this, to count calls in confirmations, so the fixture
        // must outlive the window. Tests use the count to tell whether a button got as far as the
        // dialog.
        window.getConfirmation = [this, confirm, name, reason](bool) {
            ++confirmations;
            return TConfirmOutput{name, reason, confirm};
        };
    }

    QStringList logRows() {
        // The columns are joined with '|', and ordering by log_id gives rows in the order they
        // were written.
        return dbaRows(QStringLiteral("select job_name, job_action, actor_name, job_info from plom.job_start_log order by log_id"));
    }

    // PLOM's own session, for what the application's owner does beside the window.
    void asPlom(const QString& sql) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(sql);
        query.execute();
        // The explicit commit makes jobs submitted or changed here visible to the job queue and to
        // the window's session.
        main->osOracle.commit();
    }

    int confirmations = 0;
};

TEST_F(ServerJobRowTest, StartNeedsTheOwnerOrADirectGrant) {
    const struct {
        QString user;
        bool asked;
    } cases[] = {{QStringLiteral("PLOM"), true}, {QStringLiteral("ADMIN"), true}, {QStringLiteral("SYSTEM"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        // SYSTEM logs on with MANAGER. The other users use their own name as password. The window
        // is built after the logon, so it acts as that user.
        logonAs(c.user, c.user == QLatin1String("SYSTEM") ? QStringLiteral("MANAGER") : c.user);
        maintenance::TfmLock window(*main);
        // The count is reset on each case, because one fixture runs all three.
        confirmations = 0;
        // The dialog answers with a cancel, so a case that is asked submits no job that could
        // block the next case.
        confirmWith(window, false);
        if (!c.asked) dialogs.answerMessage(DialogResult::Ok, QStringLiteral("User SYSTEM need EXECUTE ANY PROCEDURE privilegee"));
        window.btStartClick();
        ASSERT_TRUE(settle(window));
        EXPECT_EQ(confirmations, c.asked ? 1 : 0);
    }
}

TEST_F(ServerJobRowTest, StartSubmitsTheServerOnceAndLogsIt) {
    maintenance::TfmLock window(*main);
    // An empty reason leaves job_info empty, which is why the log row ends with a bare '|'.
    confirmWith(window, true, QStringLiteral("Novak Janez"), QString());
    window.btStartClick();
    ASSERT_TRUE(settleRow(window));
    // The log user is PLOM, and a null interval with broken N means one run that has not failed.
    EXPECT_EQ(dbaRows(QStringLiteral("select log_user, what, interval, broken from dba_jobs")),
              QStringList{QStringLiteral("PLOM|begin plom.pckSemaphorServer.server; end;|null|N")});
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("LOCK_JOB|START|Novak Janez|")});
    EXPECT_EQ(window.dbeJob->text(), dbaValue(QStringLiteral("select job from dba_jobs where what like '%pckSemaphorServer%'")));
    EXPECT_EQ(window.dbeUser->text(), QStringLiteral("PLOM"));

    // A job of the server already queued, broken or not, refuses a second start.
    for (const bool broken : {false, true}) {
        if (broken) asPlom(QStringLiteral("begin dbms_job.broken(%1, true); end;").arg(window.dbeJob->text()));
        dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Cannot start semaphor server !"));
        window.btStartClick();
        ASSERT_TRUE(settleRow(window));
    }
    // Neither refused start wrote a log row, so only the first start's row remains.
    EXPECT_EQ(logRows().size(), 1);
}

TEST_F(ServerJobRowTest, SchedulerStartDependsOnTheJobsState) {
    // The block waits on the HOLD pipe, which nothing writes, so a job running it stays RUNNING.
    // Its quotes are doubled because it is placed inside a quoted literal.
    const QString hold = QStringLiteral("DECLARE r NUMBER; BEGIN r := DBMS_PIPE.RECEIVE_MESSAGE(''HOLD''); END;");
    // The job is created disabled, and with auto_drop FALSE, so it survives its own run and keeps
    // a state to inspect.
    const auto create = [&](const QString& action) {
        asPlom(QStringLiteral("begin dbms_scheduler.create_job('PLOM.LOCK_JOB', 'PLSQL_BLOCK', '%1', auto_drop => FALSE); end;").arg(action));
    };
    // Each poll reads the single scheduler job's state. All jobs are dropped at the start of each
    // case, so at most the one made by arrange is there.
    const auto waitState = [&](const QString& state) {
        return waitUntil([&] { return dbaValue(QStringLiteral("select state from all_scheduler_jobs")) == state; });
    };
    struct Case {
        QString state;
        std::function<void()> arrange;
        bool starts;
        int queue = 1;   // a scheduled job stays so only while the queue is off
    };
    const std::vector<Case> cases = {
        {QStringLiteral("none"), [] {}, true},
        {QStringLiteral("DISABLED"), [&] { create(QStringLiteral("null;")); }, true},
        {QStringLiteral("SCHEDULED"), [&] { create(QStringLiteral("null;")); asPlom(QStringLiteral("begin dbms_scheduler.enable('PLOM.LOCK_JOB'); end;")); }, false, 0},
        {QStringLiteral("SUCCEEDED"), [&] { create(QStringLiteral("null;")); asPlom(QStringLiteral("begin dbms_scheduler.run_job('PLOM.LOCK_JOB'); end;")); }, true},
        {QStringLiteral("RUNNING"),
         [&] {
             // run_job with FALSE runs the job in a background process, which needs the queue
             // process allowed here, so the wait sees RUNNING while the block holds on its pipe.
             create(hold);
             queueProcesses(1);
             asPlom(QStringLiteral("begin dbms_scheduler.run_job('PLOM.LOCK_JOB', FALSE); end;"));
             ASSERT_TRUE(waitState(QStringLiteral("RUNNING")));
         },
         false},
        {QStringLiteral("STOPPED"),
         [&] {
             create(hold);
             queueProcesses(1);
             asPlom(QStringLiteral("begin dbms_scheduler.run_job('PLOM.LOCK_JOB', FALSE); end;"));
             ASSERT_TRUE(waitState(QStringLiteral("RUNNING")));
             // Forcing the stop ends the waiting block, leaving the job in the state this case is
             // named after.
             asPlom(QStringLiteral("begin dbms_scheduler.stop_job('PLOM.LOCK_JOB', TRUE); end;"));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        // The queue is turned off before dropping and arranging, so no job process picks up
        // anything half-made. The forced drop also ends a held job left from an earlier case.
        queueProcesses(0);
        asPlom(QStringLiteral("begin for j in (select job_name from user_scheduler_jobs) loop "
                              "dbms_scheduler.drop_job(j.job_name, TRUE); end loop; end;"));
        c.arrange();
        // Each case then sets the queue it needs. SCHEDULED keeps it at 0 so its enabled job does
        // not run and change state.
        queueProcesses(c.queue);
        const int logged = logRows().size();
        maintenance::TfmLockOra19 window(*main);
        confirmWith(window, true);
        if (!c.starts) dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Cannot start semaphor server !"));
        window.btStartClick();
        ASSERT_TRUE(settleRow(window));
        // A start that is allowed adds exactly one log row, and a refused one adds none.
        EXPECT_EQ(logRows().size(), logged + (c.starts ? 1 : 0));
        // For a job the window creates itself, the concatenation is TRUE, RUNS, 10, FALSE, TRUE,
        // FALSE, FALSE for restartable, logging level, max failures, auto_drop, restart on
        // recovery, restart on failure and stop on window close, followed by the comment.
        if (c.state == QLatin1String("none"))
            EXPECT_EQ(dbaValue(QStringLiteral("select restartable || logging_level || max_failures || auto_drop || restart_on_recovery || "
                                              "restart_on_failure || stop_on_window_close || ' ' || comments from all_scheduler_jobs")),
                      QStringLiteral("TRUERUNS10FALSETRUEFALSEFALSE Job za zaklepanje. Stalno tece."));
        // The lock server runs now: it ends when asked.
        asPlom(QStringLiteral("begin plom.pckSemaphor.ShutdownSemaphor; end;"));
    }
}

TEST_F(ServerJobRowTest, KillActsOnlyOnTheUsersOwnJobAndLogsIt) {
    maintenance::TfmLock window(*main);
    confirmWith(window, true);
    // No job shown: nothing happens.
    window.btStopJobClick();
    // With no job in the row, no confirmation is asked.
    EXPECT_EQ(confirmations, 0);

    // Another user's job.
    {
        // ADMIN's job only mentions pckSemaphorServer.server in a trailing SQL comment, so the
        // window's row finds it. Its block does nothing and it is not due for a day, so it never
        // runs during the test.
        auto admin = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
        dbaccess::Query submit(*admin);
        submit.setSqlText(QStringLiteral("declare j number; begin dbms_job.submit(j, 'begin null; end; -- pckSemaphorServer.server', "
                                         "sysdate + 1); commit; end;"));
        submit.execute();
    }
    window.ReloadJobRow();
    ASSERT_TRUE(settle(window));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("JOB CAN BE STOP ONLY BY USER, WHO CREATE IT !"));
    window.btStopJobClick();
    // Kill refuses a job of another user before asking for confirmation.
    EXPECT_EQ(confirmations, 0);
    dbaExecute(QStringLiteral("delete from plom.job_start_log"));
    // ADMIN's job cannot be removed from PLOM's window, so the log and the job rows are cleared
    // straight through the test hook before the next step.
    hooks().executeSqlite("DELETE FROM \"SYS.JOB$\"");

    // The user's own job is broken and removed.
    asPlom(QStringLiteral("declare j number; begin dbms_job.submit(j, 'begin plom.pckSemaphorServer.server; end;', sysdate + 1); end;"));
    window.ReloadJobRow();
    ASSERT_TRUE(settle(window));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("JOB IS STOPPED !"));
    // Kill on the user's own job asks, breaks and removes the job. It writes a STOP JOB row with
    // the confirmed name and reason, and empties the row.
    window.btStopJobClick();
    ASSERT_TRUE(settleRow(window));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from dba_jobs")), QStringLiteral("0"));
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("LOCK_JOB|STOP JOB|Novak Janez|vzdrzevanje")});
    EXPECT_TRUE(window.dbeJob->text().isEmpty());

    // A kill that fails says so twice and logs nothing.
    asPlom(QStringLiteral("declare j number; begin dbms_job.submit(j, 'begin plom.pckSemaphorServer.server; end;', sysdate + 1); end;"));
    window.ReloadJobRow();
    ASSERT_TRUE(settle(window));
    // The job is removed behind the window's back, so the window still shows a number that
    // dbms_job no longer knows, and the kill fails with ORA-23421.
    asPlom(QStringLiteral("begin dbms_job.remove(%1); end;").arg(window.dbeJob->text()));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-23421")).answerMessage(DialogResult::Ok, QStringLiteral("JOB SE UGAŠA"));
    window.btStopJobClick();
    ASSERT_TRUE(settleRow(window));
    // The single row is the one from the earlier successful kill.
    EXPECT_EQ(logRows().size(), 1);
}

TEST_F(ServerJobRowTest, ACancelledKillReReadsTheRowInTheLockWindowOnly) {
    // The block mentions both servers, so the lock and the audit window each find this one job.
    asPlom(QStringLiteral("declare j number; begin dbms_job.submit(j, 'begin plom.pckAuditServer.server; end; -- "
                          "pckSemaphorServer.server', sysdate + 1); end;"));
    maintenance::TfmLock lock(*main);
    maintenance::TfmAudit audit(*main);
    for (maintenance::ServerJobWindow* window : {static_cast<maintenance::ServerJobWindow*>(&lock), static_cast<maintenance::ServerJobWindow*>(&audit)}) {
        window->ReloadJobRow();
        ASSERT_TRUE(settle(*window));
        // Kill always asks for a reason. The default-built output is taken as a cancel.
        window->getConfirmation = [](bool neededReason) {
            EXPECT_TRUE(neededReason);
            return TConfirmOutput{};
        };
        window->btStopJobClick();
    }
    // After the cancel, only the lock window restarts its refresh timer. The job is left in place.
    EXPECT_TRUE(lock.tiRefreshJobs->isActive());
    EXPECT_FALSE(audit.tiRefreshJobs->isActive());
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from dba_jobs")), QStringLiteral("1"));
}

TEST_F(ServerJobRowTest, AFailureIsFlaggedForAnyCountButNoneAndZero) {
    asPlom(QStringLiteral("declare j number; begin dbms_job.submit(j, 'begin plom.pckSemaphorServer.server; end;', sysdate + 1); end;"));
    maintenance::TfmLock window(*main);
    const struct {
        const char* failures;
        bool flagged;
    } cases[] = {{"NULL", false}, {"0", false}, {"1", true}};
    for (const auto& c : cases) {
        // The update has no WHERE, so it sets every job row, of which there is only the one
        // submitted above.
        hooks().executeSqlite(std::string("UPDATE \"SYS.JOB$\" SET \"FAILURES\" = ") + c.failures);
        window.ReloadJobRow();
        ASSERT_TRUE(settle(window));
        EXPECT_EQ(window.p_jobFailure, c.flagged) << c.failures;
    }
}

TEST_F(ServerJobRowTest, ConfirmationNeedsANameAndWhenAskedAReason) {
    const struct {
        bool neededReason;
        QString name;
        QString reason;
        bool enabled;
    } cases[] = {
        {false, QString(), QString(), false},
        {false, QStringLiteral("Novak"), QString(), true},
        {true, QStringLiteral("Novak"), QString(), false},
        {true, QStringLiteral("Novak"), QStringLiteral(" "), true},   // blanks count as text
        {true, QString(), QStringLiteral("x"), false},
    };
    for (const auto& c : cases) {
        maintenance::TdlgConfirm dialog;
        dialog.FNeededReason = c.neededReason;
        // With both fields still empty, OK starts disabled in every case.
        dialog.CanConfirm();
        EXPECT_FALSE(dialog.btOK->isEnabled());
        // Setting the texts is expected to re-evaluate the button. A name is always needed, and a
        // reason only when FNeededReason is set, where any non-empty text counts.
        dialog.edNameSurname->setText(c.name);
        dialog.edReason->setText(c.reason);
        EXPECT_EQ(dialog.btOK->isEnabled(), c.enabled) << c.name.toStdString() << "/" << c.reason.toStdString();
    }
}

TEST_F(ServerJobRowTest, CanSaveParamFollowsTheApplicationsRules) {
    // A fresh TdmUsers is built on the given session for every check.
    const auto canSave = [&](dbaccess::Session& session) { return maintenance::TdmUsers(session).CanSaveParam(); };
    auto system = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    EXPECT_FALSE(canSave(*system));   // not an application user
    auto admin = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    EXPECT_TRUE(canSave(*admin));
    dbaccess::Query user(*admin);
    // The positive check on ADMIN also registers ADMIN with the parameter package, as getUser then
    // shows.
    user.setSqlText(QStringLiteral("select plom.pckLogParam.getUser from dual"));
    user.execute();
    EXPECT_EQ(user.field(0).asString(), QStringLiteral("ADMIN"));   // registered on the way
    // A session the parameter package knows is allowed without looking further.
    dbaccess::Query known(*system);
    // After InitParam on SYSTEM's own session, the check passes for SYSTEM even though it is not
    // an application user.
    known.setSqlText(QStringLiteral("begin plom.pckLogParam.InitParam('X'); end;"));
    known.execute();
    EXPECT_TRUE(canSave(*system));
    // No schema has the table any more (the second installation keeps one of its own).
    for (const QString& owner : {QStringLiteral("plom"), QStringLiteral("izas2")})
        dbaExecute(QStringLiteral("alter table %1.isec_users rename to isec_users_old").arg(owner));
    // The table is renamed in both schemas, so a new ADMIN logon finds it nowhere and is refused.
    auto later = logon(QStringLiteral("ADMIN"), QStringLiteral("ADMIN"));
    EXPECT_FALSE(canSave(*later));
}

// Start, the running row, Stop and the log, for both kinds of job.
class ServerJobEndToEndTest : public ServerJobRowTest {
protected:
    // Re-reads the row until it shows a job (or none), as the user would press Refresh.
    bool rowShowsAJob(maintenance::ServerJobWindow& window, bool shown) {
        // Each poll first waits for the window to be idle. It stops once the row matches the
        // wanted state. For example, with shown true and the job text "42", isEmpty is false,
        // which differs from true, so the poll ends. Otherwise it reloads the row, and the reload
        // is checked on the next poll.
        return waitUntil([&] {
            if (!window.isIdle()) return false;
            if (window.dbeJob->text().isEmpty() != shown) return true;
            window.ReloadJobRow();
            return false;
        });
    }

    template <class W>
    void startAndStop(W& window, const QString& jobName) {
        // One queue process lets the started job run, so its pipe appears and the row shows it.
        queueProcesses(1);
        confirmWith(window, true);
        window.btStartClick();
        ASSERT_TRUE(settleRow(window));
        ASSERT_TRUE(rowShowsAJob(window, true));
        // Exactly one of the two server pipes exists once the server is waiting for requests.
        ASSERT_TRUE(waitUntil([&] {
            return dbaValue(QStringLiteral("select count(*) from v$db_pipes where name in ('SEMAPHOR', 'AUDIT')")) == QLatin1String("1");
        }));
        // Only scheduler windows show the job name and the RUNNING state in these fields. dbms_job
        // windows show a job number.
        if (window.statements().scheduler) {
            EXPECT_EQ(window.dbeJob->text(), jobName);
            EXPECT_EQ(window.dbeBroken->text(), QStringLiteral("RUNNING"));
        }
        // Stop asks the server to end itself. The row empties once the job is gone, and the log
        // then holds START and STOP with the stub's default name and reason.
        window.btStopClick();
        ASSERT_TRUE(settleRow(window));
        ASSERT_TRUE(rowShowsAJob(window, false));
        EXPECT_EQ(logRows(), (QStringList{jobName + QStringLiteral("|START|Novak Janez|vzdrzevanje"),
                                          jobName + QStringLiteral("|STOP|Novak Janez|vzdrzevanje")}));
    }
};

// The four cases cover each window against its job mechanism, with the lock and audit servers
// under dbms_job and under the scheduler.
TEST_F(ServerJobEndToEndTest, LockWithDbmsJob) {
    maintenance::TfmLock window(*main);
    startAndStop(window, QStringLiteral("LOCK_JOB"));
}

TEST_F(ServerJobEndToEndTest, LockWithTheScheduler) {
    maintenance::TfmLockOra19 window(*main);
    startAndStop(window, QStringLiteral("LOCK_JOB"));
}

TEST_F(ServerJobEndToEndTest, AuditWithDbmsJob) {
    maintenance::TfmAudit window(*main);
    startAndStop(window, QStringLiteral("AUDIT_JOB"));
}

TEST_F(ServerJobEndToEndTest, AuditWithTheScheduler) {
    maintenance::TfmAuditOra19 window(*main);
    startAndStop(window, QStringLiteral("AUDIT_JOB"));
}

TEST_F(ServerJobEndToEndTest, SchedulerKillStopsAndDisablesTheRunningJob) {
    maintenance::TfmLockOra19 window(*main);
    queueProcesses(1);
    confirmWith(window, true);
    window.btStartClick();
    ASSERT_TRUE(settleRow(window));
    ASSERT_TRUE(rowShowsAJob(window, true));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("JOB IS STOPPED !"));
    // A scheduler kill stops the running job and disables it, rather than dropping it. The row is
    // emptied and a STOP JOB row is logged.
    window.btStopJobClick();
    ASSERT_TRUE(settleRow(window));
    EXPECT_EQ(dbaValue(QStringLiteral("select state || ' ' || enabled from all_scheduler_jobs")), QStringLiteral("DISABLED FALSE"));
    EXPECT_TRUE(window.dbeJob->text().isEmpty());
    EXPECT_EQ(logRows().last(), QStringLiteral("LOCK_JOB|STOP JOB|Novak Janez|vzdrzevanje"));
}

} // namespace
