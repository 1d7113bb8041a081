// The script window running a stored script: stop on error, going on past failures, Stop, the worker, and the automatic mode's closing rules.
#include "DeploymentFixture.h"

#include "deployment/ScriptDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QLabel>

namespace {

// The script stored by storeThree and read from REL7.SQL in the automatic-mode tests.
const QString kScript = QStringLiteral("REL7");

class TfmScriptTest : public DeploymentFixture {
protected:
    void SetUp() override {
        DeploymentFixture::SetUp();
        // A fresh table for each test, so insertedRows counts only what this run's statements
        // inserted.
        dbaExecute(QStringLiteral("create table plom.win_t (a number)"));
    }

    // Three statements; the middle one fails unless `middle` is given.
    void storeThree(const QString& middle = QStringLiteral("insert into plom.no_such_table values (2)")) {
        storeRows(kScript, {QStringLiteral("insert into plom.win_t values (1)"), middle,
                            QStringLiteral("insert into plom.win_t values (3)")});
    }

    qint64 insertedRows() { return dbaCount(QStringLiteral("select count(*) from plom.win_t")); }

    // The layout a finished run must leave: the statistics panel hidden, the statement grid shown
    // and Stop disabled.
    void expectListLayout(deployment::TfmScript& w) {
        EXPECT_TRUE(w.paStat->isHidden());
        EXPECT_FALSE(w.dbgSkripte->isHidden());
        EXPECT_FALSE(w.btStop->isEnabled());
    }
};

TEST_F(TfmScriptTest, StopOnErrorShowsTheStatementAndLeavesTheRestUnrun) {
    storeThree();
    auto& w = windowOn(kScript);
    // The program message box shows the failing statement after "ERROR:" and is answered Yes. The
    // run then stops, leaving the third row N and only the first insert done.
    dialogs.answerProgramMessage(platform::DialogResult::Yes, QStringLiteral("ERROR:\n\ninsert into plom.no_such_table"));
    runAll(w);
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("E"), QStringLiteral("N")}));
    EXPECT_TRUE(rowsOf(kScript)[1].err.startsWith(QStringLiteral("ORA-00942")));
    EXPECT_TRUE(main->pExecuteScriptNapaka);
    EXPECT_TRUE(w.p_napaka);
    EXPECT_EQ(insertedRows(), 1);
    expectListLayout(w);
}

TEST_F(TfmScriptTest, WithoutBreakOnErrorTheRunGoesOnAndEndsNok) {
    storeThree();
    auto& w = windowOn(kScript);
    // With stop on error off, the failed row is written as E and the run goes on: the third
    // statement runs, two rows are inserted, and the error count label shows 1.
    w.cbStopOnError->setChecked(false);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED NOK"));
    runAll(w);
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("E"), QStringLiteral("X")}));
    EXPECT_TRUE(main->pExecuteScriptNapaka) << "a statement of the script is still E";
    EXPECT_EQ(w.laErrors->text(), QStringLiteral("1"));
    EXPECT_EQ(insertedRows(), 2);
    expectListLayout(w);
}

TEST_F(TfmScriptTest, ToleratedFailureDoesNotStopTheRun) {
    // Dropping an index that does not exist is a failure the run tolerates. That row ends X with
    // the server's error kept beside it, and the flag of a failed run stays false.
    storeThree(QStringLiteral("drop index plom.no_such_index"));
    auto& w = windowOn(kScript);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED OK"));
    runAll(w);
    // A finished statement, with its error beside it, so that a rerun finds the script complete.
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X")}));
    EXPECT_TRUE(rowsOf(kScript)[1].err.startsWith(QStringLiteral("ORA-")));
    EXPECT_FALSE(main->pExecuteScriptNapaka);
}

// Stop on error, then All again: the run does only the rows not yet run, and the script is still
// not complete while its failed row is E.
TEST_F(TfmScriptTest, RerunAfterAStopKeepsTheFailureWhileARowIsStillE) {
    storeThree();
    auto& w = windowOn(kScript);
    dialogs.answerProgramMessage(platform::DialogResult::Yes, QStringLiteral("ERROR:\n\ninsert into plom.no_such_table"));
    // The first run stops on the missing table. The second run does only the row still N, but the
    // script counts as failed while row 2 stays E.
    runAll(w);
    ASSERT_TRUE(main->pExecuteScriptNapaka);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED OK"));
    runAll(w);
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("E"), QStringLiteral("X")}));
    EXPECT_TRUE(main->pExecuteScriptNapaka);
}

TEST_F(TfmScriptTest, RetriedStatementEndsExecuted) {
    storeThree(QStringLiteral("insert into plom.win_t values (2)"));
    // The hook makes the statement containing "values (2)" fail with the given code. All three
    // rows still end X and three rows are inserted, so that failure did not end as an error.
    hooks().failExecution("values (2)", 1, 1555);
    auto& w = windowOn(kScript);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED OK"));
    runAll(w);
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X")}));
    EXPECT_EQ(insertedRows(), 3);
}

// Stop ends a run that is not complete: no success box claims otherwise.
TEST_F(TfmScriptTest, StopFinishesTheCurrentStatementOnly) {
    storeThree(QStringLiteral("insert into plom.win_t values (2)"));
    auto& w = windowOn(kScript);
    // Pressed on the window thread while the first statement is under way on the run's worker.
    hooks().onExecution("values (1)", 1, [&w] {
        QMetaObject::invokeMethod(&w, [&w] { w.btStopClick(); }, Qt::BlockingQueuedConnection);
    });
    runAll(w);
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("N"), QStringLiteral("N")}));
    EXPECT_TRUE(main->pExecuteScriptNapaka) << "a run the user stopped did not do what it was given";
    expectListLayout(w);
}

TEST_F(TfmScriptTest, FailedWriteBackEndsTheRunAsAFailure) {
    storeThree(QStringLiteral("insert into plom.win_t values (2)"));
    auto& w = windowOn(kScript);
    // Updates row 2 without committing, which holds a lock on it. The run's write-back for that
    // row then fails with ORA-00054, and rollback releases the lock only after the run. Row 2 and
    // everything after it stay N.
    dbaccess::Query lock(*dba);
    lock.setSqlText(QStringLiteral("update orvi_util.orvi_exs set script_err='busy' where script_name='REL7' and script_counter=2"));
    lock.execute();
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("ORA-00054"));
    runAll(w);
    dba->rollback();
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("N"), QStringLiteral("N")}));
    EXPECT_TRUE(main->pExecuteScriptNapaka);
    expectListLayout(w);
}

// A run with nothing to run says so rather than that the scripts ran.
TEST_F(TfmScriptTest, NothingToRunSaysSo) {
    storeRows(kScript, {QStringLiteral("insert into plom.win_t values (1)")});
    // Every row is D, so no row qualifies for an All run.
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_stat='D' where script_name='REL7'"));
    for (const char* language : {"ANG", "SLO"}) {
        main->currLanguage = QString::fromLatin1(language);
        // A new window for each language, since the message text follows the language the window
        // is created in; the earlier window is deleted at the end of each round.
        auto& w = windowOn(kScript);
        dialogs.answerMessage(platform::DialogResult::Ok, main->currLanguage == QStringLiteral("SLO")
                                                              ? QString::fromUtf8("NI NEIZVRŠENIH UKAZOV")
                                                              : QStringLiteral("NO STATEMENTS TO EXECUTE"));
        runAll(w);
        EXPECT_FALSE(main->pExecuteScriptNapaka);
        delete window.data();
    }
    EXPECT_EQ(insertedRows(), 0);
}

TEST_F(TfmScriptTest, ExecuteCurrentRunsTheRowWhateverItsStatus) {
    storeRows(kScript, {QStringLiteral("insert into plom.win_t values (1)")});
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_stat='D' where script_name='REL7'"));
    auto& w = windowOn(kScript);
    // A - ALL lists the D row, which the default show type would hide.
    w.cbShowType->setEditText(QStringLiteral("A - ALL"));
    w.btRefreshClick();
    settle(w);
    ASSERT_EQ(w.rowCount(), 1);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT EXECUTED OK"));
    runOne(w);
    EXPECT_EQ(statusesOf(kScript), QStringList{QStringLiteral("X")});
    // The grid shows the written-back status without a refresh.
    EXPECT_EQ(w.dbgSkripte->model()->index(0, 1).data().toString(), QStringLiteral("X"));
}

// A script with no stored rows gives an empty list; Execute current then inserts nothing.
TEST_F(TfmScriptTest, ExecuteCurrentOnAnEmptyListChangesNothing) {
    auto& w = windowOn(QStringLiteral("NO_ROWS"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT EXECUTED OK"));
    runOne(w);
    EXPECT_EQ(insertedRows(), 0);
}

TEST_F(TfmScriptTest, ExecuteCurrentRunsTheEditedText) {
    storeRows(kScript, {QStringLiteral("insert into plom.win_t values (1)")});
    auto& w = windowOn(kScript);
    // Editing meLong changes what runs: the inserted value is 5, not the stored 1.
    w.meLong->setText(QStringLiteral("insert into plom.win_t values (5)"));
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT EXECUTED OK"));
    runOne(w);
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.win_t where a=5")), 1);
}

// A unit created with compile errors ran (the ERRORS command finds it later); its row keeps the
// first error for the window to show, on either path.
TEST_F(TfmScriptTest, UnitWithCompileErrorsIsRunAndItsRowKeepsTheFirstError) {
    for (bool worker : {false, true}) {
        // Each path stores its own script name, so the second round's rows cannot mix with the
        // first's.
        const QString script = worker ? QStringLiteral("REL_CW") : QStringLiteral("REL_CD");
        // The procedure body is invalid PL/SQL and uses CRLF line ends. The row still ends X, with
        // a PLS- message kept in err.
        storeRows(script, {QStringLiteral("create or replace procedure plom.p_with_errors is\r\nbegin\r\n  x := ;\r\nend;")});
        auto& w = windowOn(script);
        w.cbThread->setChecked(worker);
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED OK"));
        runAll(w);
        EXPECT_EQ(statusesOf(script), QStringList{QStringLiteral("X")}) << (worker ? "worker" : "direct");
        EXPECT_TRUE(rowsOf(script)[0].err.contains(QStringLiteral("PLS-"))) << rowsOf(script)[0].err.toStdString();
        delete window.data();
    }
}

TEST_F(TfmScriptTest, WorkerAndDirectPathGiveTheSameStatuses) {
    // Rows 1 and 4 succeed, while row 2 (missing table) and row 3 (a #PL/SQL# file that does not
    // exist) fail. With stop on error off, both paths must give X, E, E, X and the same insert
    // count.
    const QStringList statements{QStringLiteral("insert into plom.win_t values (1)"),
                                 QStringLiteral("insert into plom.no_such_table values (2)"),
                                 QStringLiteral("#PL/SQL# C:\\SQL\\MISSING.SQL"), QStringLiteral("insert into plom.win_t values (3)")};
    QList<QStringList> statuses;
    QList<qint64> inserted;
    for (bool worker : {false, true}) {
        const QString script = worker ? QStringLiteral("REL_W") : QStringLiteral("REL_D");
        storeRows(script, statements);
        auto& w = windowOn(script);
        w.cbStopOnError->setChecked(false);
        w.cbThread->setChecked(worker);
        dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED NOK"));
        runAll(w);
        // threadNadaljuj is true again once the run has ended on either path.
        EXPECT_TRUE(w.threadNadaljuj);
        statuses << statusesOf(script);
        inserted << insertedRows();
        EXPECT_TRUE(rowsOf(script)[2].err.contains(QStringLiteral("DOESN'T  EXISTS")));
        delete window.data();
        // Empties the table between rounds, so each round's count is its own.
        dbaExecute(QStringLiteral("delete from plom.win_t"));
    }
    EXPECT_EQ(statuses[0], (QStringList{QStringLiteral("X"), QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("X")}));
    EXPECT_EQ(statuses[1], statuses[0]);
    EXPECT_EQ(inserted[1], inserted[0]);
}

// An unattended run without a display shows no progress at all, and records every statement as
// a run on screen does.
TEST_F(TfmScriptTest, HeadlessRunShowsNoProgressAndRecordsTheSame) {
    // Every fourth of the 30 statements fails: 4, 8, up to 28, which is seven errors and matches
    // the "7" that the label shows on screen.
    QStringList statements;
    for (int i = 1; i <= 30; ++i)
        statements << (i % 4 == 0 ? QStringLiteral("insert into plom.no_such_table values (%1)")
                                  : QStringLiteral("insert into plom.win_t values (%1)"))
                          .arg(i);
    QList<std::vector<StoredRow>> recorded;
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "on screen");
        const QString script = headless ? QStringLiteral("REL_H") : QStringLiteral("REL_S");
        storeRows(script, statements);
        QStringList report;
        if (headless) {
            // Headless, the run's report lines go to this sink instead of to a message box, so no
            // dialog answer is queued.
            main->runReport().setReportSink([&report](const QString& line) { report << line; });
            main->runReport().startReporting(true);
        } else {
            dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED NOK"));
        }
        auto& w = windowOn(script);
        w.cbStopOnError->setChecked(false);
        runAll(w);
        // Each progress field must be empty exactly when the run is headless.
        EXPECT_EQ(w.meTekocaSkripta->toPlainText().isEmpty(), headless);
        EXPECT_EQ(w.laCurrent->text().isEmpty(), headless);
        EXPECT_EQ(w.laErrors->text(), headless ? QString() : QStringLiteral("7"));
        EXPECT_TRUE(main->pExecuteScriptNapaka);
        main->runReport().stopReporting();
        recorded << rowsOf(script);
        delete window.data();
    }
    ASSERT_EQ(recorded[0].size(), 30u);
    ASSERT_EQ(recorded[1].size(), recorded[0].size());
    for (std::size_t i = 0; i < recorded[0].size(); ++i) {
        EXPECT_EQ(recorded[1][i].stat, recorded[0][i].stat) << i;
        EXPECT_EQ(recorded[1][i].err, recorded[0][i].err) << i;
        // Index i holds statement i+1, so rows 3, 7 and so on up to 27 are E.
        EXPECT_EQ(recorded[0][i].stat, (i + 1) % 4 == 0 ? QStringLiteral("E") : QStringLiteral("X")) << i;
    }
}

TEST_F(TfmScriptTest, WindowAndMainWindowRefuseToCloseWhileTheWorkerRuns) {
    auto& w = createWindow();
    // false here stands for a worker that is still running. While it holds, both the window and
    // the main window refuse to close, and the main window shows a message.
    w.threadNadaljuj = false;
    EXPECT_FALSE(w.FormCloseQuery());
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("A script is still running"));
    EXPECT_FALSE(main->FormCloseQuery());
    w.threadNadaljuj = true;
    EXPECT_TRUE(w.FormCloseQuery());
    EXPECT_TRUE(main->FormCloseQuery());
}

// --- Automatic mode -----------------------------------------------------------------------------

class AutomaticMode : public TfmScriptTest {
protected:
    // Defaults the script name to kScript for the tests below.
    deployment::TfmScript& autoWindow(const QString& name = kScript) { return DeploymentFixture::autoWindow(name); }
};

TEST_F(AutomaticMode, LoadsRunsAndClosesQuietly) {
    // The file holds two statements, each ended by a "/" line. Activating loads them, runs both
    // and starts a 1000 ms close timer. The script is then recorded as the connection's last
    // version.
    writeScriptFile(QStringLiteral("C:\\SQL\\REL7.SQL"), "insert into plom.win_t values (1)\r\n/\r\ninsert into plom.win_t values (2)\r\n/\r\n");
    auto& w = autoWindow();
    activate(w);
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
    EXPECT_TRUE(w.tiClose->isActive());
    EXPECT_EQ(w.tiClose->interval(), 1000);
    EXPECT_FALSE(main->pExecuteScriptNapaka);
    EXPECT_EQ(main->GetLastVer(main->connServer, main->connUser), kScript);
}

TEST_F(AutomaticMode, ExecutedScriptIsNotRunAgainAndCloses) {
    storeThree();
    // All rows are already X, so activating runs nothing, reports no failure and still starts the
    // close timer.
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_stat='X' where script_name='REL7'"));
    auto& w = autoWindow();
    activate(w);
    EXPECT_FALSE(main->pExecuteScriptNapaka);
    EXPECT_TRUE(w.tiClose->isActive());
}

// A script stored before and not all executed is not run again, and not taken for a success.
TEST_F(AutomaticMode, UnfinishedScriptIsReportedAsAFailure) {
    storeThree();
    // Row 2 is E and the others N. Activating does not run the stored script again; it reports 2 N
    // and 1 E as incomplete and keeps the window open.
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_stat='E' where script_name='REL7' and script_counter=2"));
    auto& w = autoWindow();
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPT REL7 IS NOT COMPLETE: 2 NOT EXECUTED, 1 WITH ERRORS"));
    activate(w);
    EXPECT_EQ(statusesOf(kScript), (QStringList{QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("N")}));
    EXPECT_TRUE(main->pExecuteScriptNapaka);
    EXPECT_FALSE(w.tiClose->isActive()) << "stays open as after a stop on error";
}

TEST_F(AutomaticMode, StopOnErrorKeepsTheWindowOpenAlsoAtLaterActivations) {
    writeScriptFile(QStringLiteral("C:\\SQL\\REL7.SQL"), "insert into plom.no_such_table values (1)\r\n/\r\n");
    auto& w = autoWindow();
    dialogs.answerProgramMessage(platform::DialogResult::Yes, QStringLiteral("no_such_table"));
    activate(w);
    EXPECT_FALSE(w.tiClose->isActive());
    EXPECT_TRUE(main->pExecuteScriptNapaka);
    // The second activation neither runs the script again nor starts the close timer; the single
    // row stays E.
    activate(w);   // the box closing activates the window again
    EXPECT_FALSE(w.tiClose->isActive());
    EXPECT_EQ(statusesOf(kScript), QStringList{QStringLiteral("E")});
}

TEST_F(AutomaticMode, FailuresWithoutBreakShowNokThenClose) {
    writeScriptFile(QStringLiteral("C:\\SQL\\REL7.SQL"), "insert into plom.no_such_table values (1)\r\n/\r\n");
    auto& w = autoWindow();
    w.cbStopOnError->setChecked(false);
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED NOK"));
    activate(w);
    // p_auto is false once the automatic run is over, and the window closes on its timer despite
    // the E row.
    EXPECT_FALSE(w.p_auto);
    EXPECT_TRUE(main->pExecuteScriptNapaka) << "a statement of the script is E: the run failed";
    EXPECT_TRUE(w.tiClose->isActive());
}

TEST_F(AutomaticMode, UnreadableFileIsAFailureThatStoresNothing) {
    auto& w = autoWindow(QStringLiteral("NOFILE"));
    // An empty path from the file dialog means no file was chosen. Nothing is stored, the run
    // counts as failed, the window stays open, and no last version is recorded.
    dialogs.answerOpenFile(QString());
    dialogs.answerMessage(platform::DialogResult::Ok, QStringLiteral("CANNOT READ FILE C:\\SQL\\NOFILE.sql"));
    activate(w);
    EXPECT_TRUE(rowsOf(QStringLiteral("NOFILE")).empty());
    EXPECT_TRUE(main->pExecuteScriptNapaka);
    EXPECT_FALSE(w.tiClose->isActive());
    EXPECT_TRUE(main->GetLastVer(main->connServer, main->connUser).isEmpty());
}

TEST_F(AutomaticMode, CloseTimerClosesTheWindow) {
    storeThree();
    dbaExecute(QStringLiteral("update orvi_util.orvi_exs set script_stat='X' where script_name='REL7'"));
    auto& w = autoWindow();
    w.show();
    activate(w);
    // The bound only ends a hung test.
    QElapsedTimer waited;
    waited.start();
    // Processes events, including deferred deletes, until the window pointer goes null. The
    // two-minute bound only ends a hung test.
    while (window && waited.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(window.isNull()) << "hung: the close timer never closed the window";
}

// The unattended run's SCRIPT command end to end: the window shown modally loads, runs and closes itself.
TEST_F(AutomaticMode, DriverRunsTheScriptModallyAndReportsTheOutcome) {
    writeScriptFile(QStringLiteral("C:\\SQL\\REL7.SQL"), "insert into plom.win_t values (1)\r\n/\r\n");
    writeScriptFile(QStringLiteral("C:\\SQL\\REL8.SQL"), "insert into plom.no_such_table values (1)\r\n/\r\n");
    // Nothing may keep the test waiting: whatever is still open after a while is closed.
    bool forced = false;
    // Closes any visible script window. forced tells whether the driver's window had to be closed
    // from outside rather than closing itself.
    const auto guard = [&forced] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* script = qobject_cast<deployment::TfmScript*>(w); script && script->isVisible()) {
                forced = true;
                script->close();
            }
    };
    QTimer guardTimer;   // stops with the test, so it never fires into a later one
    guardTimer.setSingleShot(true);
    QObject::connect(&guardTimer, &QTimer::timeout, guard);
    deployment::ScriptDriver driver;
    // A SCRIPT command for REL7 in C:\SQL. The driver shows the window modally and returns when it
    // closes.
    workspace::DrivenCommand ok{QStringLiteral("SCRIPT"), QStringLiteral("REL7"), QStringLiteral("C:\\SQL"), {}, false, {}};
    guardTimer.start(8000);
    // The clean run must end Done within eight seconds, without the guard firing.
    EXPECT_EQ(driver.run(*main, ok), workspace::DrivenResult::Done);
    EXPECT_FALSE(forced);
    EXPECT_EQ(statusesOf(QStringLiteral("REL7")), QStringList{QStringLiteral("X")});

    workspace::DrivenCommand failing{QStringLiteral("SCRIPT"), QStringLiteral("REL8"), QStringLiteral("C:\\SQL"), {}, false, {}};
    dialogs.answerProgramMessage(platform::DialogResult::Yes, QStringLiteral("no_such_table"));
    guardTimer.start(3000);   // the window stays open after a stop on error until closed
    // The window stays open after the stop on error, so only the guard's close after three seconds
    // ends the run. It ends as KeepOpen with the row E.
    EXPECT_EQ(driver.run(*main, failing), workspace::DrivenResult::KeepOpen);
    EXPECT_TRUE(forced);
    EXPECT_EQ(statusesOf(QStringLiteral("REL8")), QStringList{QStringLiteral("E")});
}

} // namespace
