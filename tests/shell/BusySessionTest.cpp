// Tests that no window waits for a session that another window's statement holds: every window kind opens and turns, a worksheet reads its history, the main window is activated, and Break then ends the statement.
#include "../ui/UiTestSupport.h"
#include "DrivesFixture.h"
#include "SessionHold.h"

#include "deployment/TfmErrors.h"
#include "shell/TaskWindowRegistry.h"
#include "shell/TfmConnect.h"
#include "shell/TfmSistemskiParametri.h"
#include "sqltools/TfmSQLPart.h"
#include "sqltools/TfmWorkSheet.h"
#include "ui/CodeEditor.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetNavigator.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/WindowOpeners.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using platform::DialogResult;

namespace {

// The caption under which the endless statement holds the main session.
const QString kHolder = QStringLiteral("WorkSheet_2");

class BusySession : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        workInProgramFolder();
        hooks();
        createMain();
        logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        main->ORACLEVersion = QStringLiteral("19");
        shell::registerTaskWindows(main->windowOpeners);
        // The first activation, before any window holds the session.
        main->FormActivate();
    }

    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != main.get() && !window->parentWidget())
                windows << window;
        for (const QPointer<QWidget>& window : windows) {
            if (auto* sheet = qobject_cast<sqltools::TfmWorkSheet*>(window.data()))
                EXPECT_TRUE(uitest::waitUntil([sheet] { return sheet->sessionWorkIdle() && !sheet->isRunning(); }, 60000));
            delete window.data();
        }
        DrivesFixture::TearDown();
    }

    static void turn(int ms) { busywatch::turn(ms); }
    static void expectNotBlocked(const BlockWatch& watch) { busywatch::expectNotBlocked(watch); }
    static void expectBroken(SessionHold& hold) { busywatch::expectBroken(hold); }

    // The system parameters' editor, with its rows read (null when it did not open).
    shell::TfmSistemskiParametri* openSystemParameters() {
        auto* editor = qobject_cast<shell::TfmSistemskiParametri*>(main->windowOpeners.open(QStringLiteral("fmSistemskiParametri")));
        if (editor)
            EXPECT_TRUE(uitest::waitUntil([editor] { return editor->sessionWorkIdle(); }, 60000));
        return editor;
    }

    sqltools::TfmWorkSheet& openWorkSheet() {
        auto* sheet = qobject_cast<sqltools::TfmWorkSheet*>(main->windowOpeners.open(QStringLiteral("WorkSheet")));
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
};

TEST_F(BusySession, ANewWorksheetOpensAndTakesItsHistoryOnceTheSessionIsFree) {
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("WorkSheet > Normal"));
    QPointer<sqltools::TfmWorkSheet> sheet = &openWorkSheet();
    watch.step(QStringLiteral("the new worksheet waits"));
    turn(400);
    expectNotBlocked(watch);
    EXPECT_FALSE(sheet->sessionWorkIdle()) << "its opening reads wait for the session";
    EXPECT_TRUE(sheet->laSession->text().contains(kHolder)) << sheet->laSession->text().toStdString();
    EXPECT_EQ(sheet->cursor().shape(), Qt::BusyCursor);

    expectBroken(hold);
    ASSERT_TRUE(uitest::waitUntil([&] { return sheet->sessionWorkIdle(); }, 60000));
    EXPECT_GE(sheet->ORACLESid, 0) << "the opening reads ran once the session was free";
    EXPECT_TRUE(sheet->laSession->text().isEmpty());
}

TEST_F(BusySession, TheHistoryPageAsksWhetherToWaitAndFillsOnceTheSessionIsFree) {
    sqltools::TfmWorkSheet& sheet = openWorkSheet();
    ASSERT_TRUE(uitest::waitUntil([&] { return sheet.sessionWorkIdle(); }, 60000));
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);

    watch.step(QStringLiteral("History page, cancelled"));
    dialogs.answerMessage(DialogResult::No, kHolder);
    sheet.mmHistoryClick();
    EXPECT_TRUE(sheet.sessionWorkIdle()) << "a cancelled click queues nothing";

    watch.step(QStringLiteral("History page, waiting"));
    dialogs.answerMessage(DialogResult::Yes, kHolder);
    sheet.mmHistoryClick();
    turn(400);
    expectNotBlocked(watch);
    EXPECT_FALSE(sheet.sessionWorkIdle());
    EXPECT_TRUE(sheet.laSession->text().contains(kHolder));

    expectBroken(hold);
    ASSERT_TRUE(uitest::waitUntil([&] { return sheet.sessionWorkIdle(); }, 60000));
    EXPECT_EQ(sheet.pcResp->currentWidget(), sheet.tabHist);
    EXPECT_EQ(sheet.dbgHist->dataSet(), &sheet.statements().quHistory);
    EXPECT_TRUE(sheet.statements().quHistory.isOpen());
}

TEST_F(BusySession, TheMainWindowsActivationProbesOnAWorker) {
    writeProgramFile(QStringLiteral("vecInstalacij"), "DEMO TRUE\r\n");
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("main window activation"));
    main->FormActivate();
    turn(400);
    expectNotBlocked(watch);
    EXPECT_EQ(main->cursor().shape(), Qt::BusyCursor);
    expectBroken(hold);
    ASSERT_TRUE(uitest::waitUntil([&] { return main->activationIdle(); }, 60000));
    EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("PLOM@DEMO"))) << main->windowTitle().toStdString();
}

TEST_F(BusySession, TheErrorsWindowSaysWhomItWaitsForAndAClickAsksWhetherToWait) {
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("opening the errors window"));
    QPointer<deployment::TfmErrors> errors =
        qobject_cast<deployment::TfmErrors*>(main->windowOpeners.open(QStringLiteral("fmErrors")));
    ASSERT_FALSE(errors.isNull());
    turn(400);
    EXPECT_FALSE(errors->sessionWorkIdle()) << "its listing waits for the session";
    EXPECT_TRUE(errors->laSession->text().contains(kHolder)) << errors->laSession->text().toStdString();
    EXPECT_EQ(errors->cursor().shape(), Qt::BusyCursor);

    watch.step(QStringLiteral("errors page, cancelled"));
    dialogs.answerMessage(DialogResult::No, kHolder);
    errors->tbErrorsClick();
    EXPECT_NE(errors->PCMain->currentWidget(), errors->tabErrors) << "a cancelled click does nothing";

    watch.step(QStringLiteral("errors page, waiting"));
    dialogs.answerMessage(DialogResult::Yes, kHolder);
    errors->tbErrorsClick();
    turn(200);
    expectNotBlocked(watch);
    EXPECT_EQ(errors->PCMain->currentWidget(), errors->tabErrors);
    EXPECT_EQ(errors->DBGrid2->dataSet(), nullptr) << "the page waits for its rows";

    expectBroken(hold);
    ASSERT_TRUE(uitest::waitUntil([&] { return errors->sessionWorkIdle(); }, 60000));
    EXPECT_EQ(errors->DBGrid1->dataSet(), &errors->quInvalid);
    EXPECT_EQ(errors->DBGrid2->dataSet(), &errors->quErrors);
    EXPECT_TRUE(errors->quErrors.isOpen());
    EXPECT_TRUE(errors->laSession->text().isEmpty());
    EXPECT_NE(errors->cursor().shape(), Qt::BusyCursor);
}

TEST_F(BusySession, ClosingAWindowThatWaitsForTheSessionLeavesTheHoldersStatementAlone) {
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("opening the errors window"));
    QPointer<QWidget> errors = main->windowOpeners.open(QStringLiteral("fmErrors"));
    ASSERT_FALSE(errors.isNull());
    turn(300);
    watch.step(QStringLiteral("closing the waiting errors window"));
    delete errors.data();
    turn(300);
    expectNotBlocked(watch);
    EXPECT_TRUE(hold.holding()) << "the other window's statement goes on";
    expectBroken(hold);
}

// Disconnect and Connect would log the held session off: each asks whether to wait for the window
// that holds it, and runs once its statement has ended; given up, it does nothing.
TEST_F(BusySession, DisconnectAndConnectWaitForTheWindowThatHoldsTheSession) {
    writeDemoAlias();
    {
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("Disconnect, given up"));
        dialogs.answerMessage(DialogResult::No, kHolder);
        main->mmDisconnectClick();
        EXPECT_TRUE(main->activationIdle()) << "a click given up queues nothing";

        watch.step(QStringLiteral("Disconnect, waiting"));
        dialogs.answerMessage(DialogResult::Yes, kHolder);
        main->mmDisconnectClick();
        turn(400);
        expectNotBlocked(watch);
        EXPECT_EQ(main->cursor().shape(), Qt::BusyCursor);
        expectBroken(hold);
    }
    ASSERT_TRUE(uitest::waitUntil([&] { return main->activationIdle(); }, 60000));
    EXPECT_FALSE(main->osOracle.isConnected());
    EXPECT_FALSE(main->tbWorkSheet->isEnabled());

    // The next logon confirms its dialog by itself.
    logonMain(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    main->connPassword = QStringLiteral("PLOM");
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("Connect, waiting"));
    main->pAutoG = true;
    dialogs.answerMessage(DialogResult::Yes, kHolder);
    main->tbConnectClick();
    turn(400);
    expectNotBlocked(watch);
    EXPECT_TRUE(main->pAutoG) << "the connect dialog waits for the session";
    expectBroken(hold);
    ASSERT_TRUE(uitest::waitUntil([&] { return main->activationIdle() && !main->pAutoG; }, 60000));
    EXPECT_TRUE(main->osOracle.isConnected());
    EXPECT_TRUE(main->tbWorkSheet->isEnabled());
    EXPECT_FALSE(main->ORACLEVersionAll.isEmpty());
}

// Commit and Rollback of a worksheet whose statement left work on the main session: while another
// window's statement holds the session the click asks whether to wait; given up it does nothing,
// waiting it runs on the worker once the session is free, and the window's work is settled.
TEST_F(BusySession, CommitAndRollbackAskWhetherToWaitAndSettleOnTheWorker) {
    {
        auto dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        dbaccess::Query create(*dba);
        create.setSqlText(QStringLiteral("create table plom.busy_t (a number)"));
        create.execute();
    }
    sqltools::TfmWorkSheet& sheet = openWorkSheet();
    ASSERT_TRUE(uitest::waitUntil([&] { return sheet.sessionWorkIdle(); }, 60000));
    struct Click {
        const char* what;
        void (sqltools::TfmWorkSheet::*click)();
        int rows;   // in the table afterwards
    };
    const Click clicks[] = {{"Rollback", &sqltools::TfmWorkSheet::btRollbackClick, 0},
                            {"Commit", &sqltools::TfmWorkSheet::btCommitClick, 1}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        sheet.meWork->setText(QStringLiteral("insert into plom.busy_t values (1)"));
        sheet.spExe->click();
        ASSERT_TRUE(uitest::waitUntil([&] { return !sheet.isRunning(); }, 60000));
        ASSERT_TRUE(sheet.btCommit->isEnabled());
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QString::fromLatin1(c.what) + QStringLiteral(", given up"));
        dialogs.answerMessage(DialogResult::No, kHolder);
        (sheet.*c.click)();
        EXPECT_TRUE(sheet.sessionWorkIdle()) << "a click given up queues nothing";
        EXPECT_TRUE(sheet.btCommit->isEnabled());

        watch.step(QString::fromLatin1(c.what) + QStringLiteral(", waiting"));
        dialogs.answerMessage(DialogResult::Yes, kHolder);
        (sheet.*c.click)();
        turn(300);
        expectNotBlocked(watch);
        EXPECT_FALSE(sheet.sessionWorkIdle()) << "it waits for the session";
        EXPECT_TRUE(sheet.laSession->text().contains(kHolder)) << sheet.laSession->text().toStdString();
        EXPECT_FALSE(sheet.btCommit->isEnabled()) << "no second click while one is on its way";
        EXPECT_TRUE(main->osOracle.inTransaction()) << "nothing is settled before the session is free";
        expectBroken(hold);
        ASSERT_TRUE(uitest::waitUntil([&] { return sheet.sessionWorkIdle(); }, 60000));
        EXPECT_FALSE(sheet.btCommit->isEnabled());
        EXPECT_FALSE(main->osOracle.inTransaction());
        auto other = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
        dbaccess::Query count(*other);
        count.setSqlText(QStringLiteral("select count(*) from plom.busy_t"));
        count.execute();
        EXPECT_EQ(count.field(0).asString(), QString::number(c.rows));
    }
}

// Every window kind of the opener registry, opened and activated while another window's
// statement holds the main session.
class BusySessionWindow : public BusySession, public ::testing::WithParamInterface<std::string> {};

TEST_P(BusySessionWindow, OpensAndTurnsWhileTheSessionIsHeld) {
    const QString name = QString::fromStdString(GetParam());
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("opening ") + name);
    QPointer<QWidget> window = main->windowOpeners.open(name);
    ASSERT_FALSE(window.isNull());
    watch.step(QStringLiteral("activating ") + name);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    turn(300);
    watch.step(QStringLiteral("activating the main window over ") + name);
    main->FormActivate();
    turn(200);
    expectNotBlocked(watch);
    expectBroken(hold);
}

std::vector<std::string> registeredWindows() {
    workspace::WindowOpeners openers;
    shell::registerTaskWindows(openers);
    std::vector<std::string> names;
    for (const QString& name : openers.names())
        names.push_back(name.toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BusySessionWindow, ::testing::ValuesIn(registeredWindows()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// --- The windows other than the script window: the logon's reads and a grid's edit start ---------

// Another window's statement takes the main session while the connect dialog is open: the reads
// after the logon (rights, audit location, version, login package) wait for it on a worker.
TEST_F(BusySession, TheReadsAfterALogonWaitForAStatementThatTookTheSessionMeanwhile) {
    writeDemoAlias();
    main->connPassword = QStringLiteral("PLOM");
    main->ORACLEVersionAll.clear();
    std::unique_ptr<SessionHold> hold;
    std::unique_ptr<BlockWatch> watch;
    // The statement starts as the dialog ends after its logon.
    QTimer findDialog;
    findDialog.setInterval(10);
    QObject::connect(&findDialog, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<shell::TfmConnect*>(window);
            if (!dialog)
                continue;
            findDialog.stop();
            QObject::connect(dialog, &QDialog::finished, [&] {
                hold = std::make_unique<SessionHold>(main->osOracle, kHolder);
                watch = std::make_unique<BlockWatch>(main->osOracle);
                watch->step(QStringLiteral("the reads after the logon"));
            });
        }
    });
    findDialog.start();
    main->pAutoG = true;
    main->tbConnectClick();
    ASSERT_TRUE(hold && watch) << "the connect dialog logged on";
    turn(400);
    expectNotBlocked(*watch);
    EXPECT_TRUE(main->ORACLEVersionAll.isEmpty()) << "the version waits for the session";
    EXPECT_EQ(main->cursor().shape(), Qt::BusyCursor);

    expectBroken(*hold);
    ASSERT_TRUE(uitest::waitUntil([&] { return main->activationIdle(); }, 60000));
    EXPECT_TRUE(main->osOracle.isConnected());
    EXPECT_FALSE(main->ORACLEVersionAll.isEmpty());
    EXPECT_TRUE(main->miVersion->text().contains(main->ORACLEVersionAll)) << main->miVersion->text().toStdString();
    EXPECT_TRUE(main->tbWorkSheet->isEnabled());
    EXPECT_FALSE(main->tbConnect->isChecked());
}

// A grid's edit locks its row (immediate locking): while another window's statement holds the
// session the edit waits for it without blocking, begins once the lock is got with what was typed
// meanwhile, and a row that another session holds is still refused with the server's error.
TEST_F(BusySession, AnEditThatLocksItsRowWaitsForTheSessionAndBeginsOnceItIsFree) {
    QPointer<shell::TfmSistemskiParametri> editor = openSystemParameters();
    ASSERT_FALSE(editor.isNull());
    ASSERT_GT(editor->quSisPar.recordCount(), 0);
    ui::DataSetModel& rows = *editor->DBGrid2->dataModel();
    ASSERT_TRUE(rows.setCurrentRow(0));
    const QString field = QStringLiteral("PARAM_VRED1");
    {
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("editing a row of the system parameters"));
        EXPECT_TRUE(rows.setFieldText(field, QStringLiteral("7")));
        turn(300);
        expectNotBlocked(watch);
        EXPECT_TRUE(rows.editWaiting());
        EXPECT_EQ(editor->quSisPar.state(), dbaccess::DataSetState::Browse) << "the edit waits for its lock";
        EXPECT_EQ(editor->DBGrid2->viewport()->cursor().shape(), Qt::BusyCursor);
        EXPECT_FALSE(rows.post()) << "the row stays until its edit has begun";
        expectBroken(hold);
    }
    ASSERT_TRUE(uitest::waitUntil([&] { return !rows.editWaiting(); }, 60000));
    EXPECT_EQ(editor->quSisPar.state(), dbaccess::DataSetState::Edit);
    EXPECT_EQ(editor->quSisPar.field(field).asString(), "7");
    EXPECT_NE(editor->DBGrid2->viewport()->cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(rows.cancel());
    main->osOracle.rollback();

    // Another session holds the rows: the waiting edit ends with the lock's refusal, as at once.
    auto other = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    dbaccess::Query lockRows(*other);
    lockRows.setSqlText(QStringLiteral("update orvi_util.sistemski_parametri set param_vred1 = param_vred1"));
    lockRows.execute();
    {
        SessionHold hold(main->osOracle, kHolder);
        EXPECT_TRUE(rows.setFieldText(field, QStringLiteral("8")));
        EXPECT_TRUE(rows.editWaiting());
        dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-00054"));
        expectBroken(hold);
    }
    ASSERT_TRUE(uitest::waitUntil([&] { return !rows.editWaiting(); }, 60000));
    EXPECT_EQ(editor->quSisPar.state(), dbaccess::DataSetState::Browse);
    EXPECT_NE(editor->quSisPar.field(field).asString(), "8");
    other->rollback();
}

// A grid's post and deletion go to the server from a worker: while another window's statement
// holds the session the window thread goes on, the record stays in edit with the value typed (a
// move off it waits for the post's answer), and each is written once the session is free.
TEST_F(BusySession, APostAndADeletionInAGridWaitForTheSessionOnAWorker) {
    QPointer<shell::TfmSistemskiParametri> editor = openSystemParameters();
    ASSERT_FALSE(editor.isNull());
    ASSERT_GT(editor->quSisPar.recordCount(), 2);
    ui::DataSetModel& rows = *editor->DBGrid2->dataModel();
    ASSERT_TRUE(rows.setCurrentRow(0));
    const QString field = QStringLiteral("PARAM_VRED1");
    const auto rowid = [&] { return editor->quSisPar.field(editor->quSisPar.rowidFieldIndex()).asString(); };
    const auto stored = [&](const QString& row) {
        dbaccess::Query read(main->osOracle);
        read.setSqlText(QStringLiteral("select param_vred1 from orvi_util.sistemski_parametri where rowid = :r"));
        read.declareVariable(QStringLiteral("r"), dbaccess::VariableType::Rowid);
        read.setVariable(QStringLiteral("r"), row);
        read.execute();
        return read.eof() ? QStringLiteral("(gone)") : read.field(0).asString();
    };
    const QString edited = rowid();
    // The session is free: the edit begins (and locks its row) at once.
    ASSERT_TRUE(rows.setFieldText(field, QStringLiteral("77")));
    ASSERT_EQ(editor->quSisPar.state(), dbaccess::DataSetState::Edit);
    {
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("posting an edited row"));
        EXPECT_FALSE(rows.post()) << "the post goes to the worker";
        turn(300);
        expectNotBlocked(watch);
        EXPECT_TRUE(rows.writing());
        EXPECT_EQ(editor->quSisPar.state(), dbaccess::DataSetState::Edit) << "the record waits in edit";
        EXPECT_EQ(editor->quSisPar.field(field).asString(), "77");
        EXPECT_EQ(editor->DBGrid2->viewport()->cursor().shape(), Qt::BusyCursor);
        EXPECT_FALSE(rows.setFieldText(field, QStringLiteral("78"))) << "no typing into a record on its way";

        watch.step(QStringLiteral("moving off the row being posted"));
        EXPECT_FALSE(rows.setCurrentRow(1));
        turn(100);
        expectNotBlocked(watch);
        EXPECT_EQ(rows.currentRow(), 0) << "the move waits for the post's answer";
        expectBroken(hold);
    }
    ASSERT_TRUE(uitest::written(rows));
    EXPECT_EQ(editor->quSisPar.state(), dbaccess::DataSetState::Browse);
    EXPECT_EQ(rows.currentRow(), 1) << "the move followed the post";
    EXPECT_NE(editor->DBGrid2->viewport()->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(stored(edited), "77");

    const int before = editor->quSisPar.recordCount();
    const QString doomed = rowid();
    {
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("deleting a row"));
        dialogs.answerMessage(DialogResult::Yes, QStringLiteral("Delete record?"));
        editor->dbnSisPar->click(ui::DataSetNavigator::Button::Delete);
        turn(300);
        expectNotBlocked(watch);
        EXPECT_TRUE(editor->DBGrid1->dataModel()->writing());
        EXPECT_EQ(editor->quSisPar.recordCount(), before) << "the row stays until the server took its deletion";
        EXPECT_EQ(editor->DBGrid1->viewport()->cursor().shape(), Qt::BusyCursor);
        expectBroken(hold);
    }
    ASSERT_TRUE(uitest::written(*editor->DBGrid1->dataModel()));
    EXPECT_EQ(editor->quSisPar.recordCount(), before - 1);
    EXPECT_EQ(stored(doomed), "(gone)");
}

// A grid's refresh reads the rows again on the model's worker: while another window's statement
// holds the session it waits for it there, shown busy, and reads once the session is free.
TEST_F(BusySession, AGridsRefreshWaitsForTheSessionWithoutBlocking) {
    QPointer<shell::TfmSistemskiParametri> editor = openSystemParameters();
    ASSERT_FALSE(editor.isNull());
    ui::DataSetModel& rows = *editor->DBGrid1->dataModel();
    const int before = editor->quSisPar.recordCount();
    auto other = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    dbaccess::Query remove(*other);
    remove.setSqlText(QStringLiteral("delete from orvi_util.sistemski_parametri where rowid = :r"));
    remove.declareVariable(QStringLiteral("r"), dbaccess::VariableType::Rowid);
    remove.setVariable(QStringLiteral("r"), editor->quSisPar.field(editor->quSisPar.rowidFieldIndex()).asString());
    remove.execute();
    ASSERT_EQ(remove.rowsProcessed(), 1);
    other->commit();
    {
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("refreshing a grid"));
        EXPECT_FALSE(rows.refresh());
        turn(300);
        expectNotBlocked(watch);
        EXPECT_TRUE(rows.commandWaiting());
        EXPECT_EQ(editor->DBGrid1->viewport()->cursor().shape(), Qt::BusyCursor);
        EXPECT_EQ(editor->quSisPar.recordCount(), before) << "the rows wait for the session";
        expectBroken(hold);
    }
    ASSERT_TRUE(uitest::waitUntil([&] { return !rows.commandWaiting(); }, 60000));
    EXPECT_EQ(editor->quSisPar.recordCount(), before - 1);
    EXPECT_NE(editor->DBGrid1->viewport()->cursor().shape(), Qt::BusyCursor);
}

// A menu command that counts its tables before it opens its window counts them on the worker,
// after asking whether to wait for the window that holds the session.
TEST_F(BusySession, TheMonitorsReadinessCountWaitsForTheSession) {
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("Monitor, given up"));
    dialogs.answerMessage(DialogResult::No, kHolder);
    main->mmMonitorClick();
    EXPECT_TRUE(main->activationIdle()) << "a click given up queues nothing";

    watch.step(QStringLiteral("Monitor, waiting"));
    dialogs.answerMessage(DialogResult::Yes, kHolder);
    main->mmMonitorClick();
    turn(300);
    expectNotBlocked(watch);
    EXPECT_FALSE(main->activationIdle()) << "the count waits for the session";
    EXPECT_EQ(main->cursor().shape(), Qt::BusyCursor);
    expectBroken(hold);
    ASSERT_TRUE(uitest::waitUntil([&] { return main->activationIdle(); }, 60000));
    const auto opened = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName().startsWith(QStringLiteral("fmOrviMonitor")))
                return true;
        return false;
    };
    EXPECT_TRUE(opened()) << "the monitor opens once its tables are counted";
}

// --- Large RB and the program's close: their statements wait for the session on a worker -------

// The large rollback segment's switch from the main window's menu and from a worksheet: a click
// given up switches nothing; a click that waits leaves the tick until the server has answered.
TEST_F(BusySession, LargeRBWaitsForTheSessionAndTicksOnceTheServerHasAnswered) {
    {
        // A segment the embedded server can switch: the switch succeeds.
        auto dba = logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
        dbaccess::Query replace(*dba);
        replace.setSqlText(QStringLiteral("create or replace procedure ORVI_UTIL.activateLARGERB(pName in varchar2, pStatus in varchar2) is\n"
                                          "begin\n  null;\nend;"));
        replace.execute();
    }
    sqltools::TfmWorkSheet& sheet = openWorkSheet();
    ASSERT_TRUE(uitest::waitUntil([&] { return sheet.sessionWorkIdle(); }, 60000));
    struct Click {
        const char* what;
        std::function<void()> click;
        std::function<bool()> idle;
        QString box;   // the switch's message
    };
    const Click clicks[] = {
        {"the main window's menu", [this] { main->mmActivateLargeRBItem->trigger(); }, [this] { return main->activationIdle(); },
         QStringLiteral("LARGERB :ONLINE")},
        {"the worksheet's Large RB ONLINE", [&sheet] { sheet.LargeRBONLINE->trigger(); }, [&sheet] { return sheet.sessionWorkIdle(); },
         QStringLiteral("LARGERB :OFFLINE")},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        const bool before = main->mmActivateLargeRB.isChecked();
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("Large RB, given up: ") + QString::fromLatin1(c.what));
        dialogs.answerMessage(DialogResult::No, kHolder);
        c.click();
        EXPECT_TRUE(c.idle()) << "a click given up queues nothing";

        watch.step(QStringLiteral("Large RB, waiting: ") + QString::fromLatin1(c.what));
        dialogs.answerMessage(DialogResult::Yes, kHolder);
        dialogs.answerMessage(DialogResult::Ok, c.box);
        c.click();
        turn(300);
        expectNotBlocked(watch);
        EXPECT_FALSE(c.idle()) << "the switch waits for the session";
        EXPECT_EQ(main->mmActivateLargeRB.isChecked(), before) << "the tick waits for the server's answer";
        EXPECT_EQ(main->mmActivateLargeRBItem->isChecked(), before);
        expectBroken(hold);
        ASSERT_TRUE(uitest::waitUntil(c.idle, 60000));
        EXPECT_EQ(dialogs.pendingAnswers(), 0) << "the switch showed its outcome";
        EXPECT_EQ(main->mmActivateLargeRB.isChecked(), !before);
        EXPECT_EQ(main->mmActivateLargeRBItem->isChecked(), !before);
    }
    EXPECT_FALSE(sheet.LargeRBONLINE->isChecked()) << "the worksheet's item follows its switch";
}

// Closing the program with open work on the main session while another window's statement holds
// it: the close asks whether to wait, asks about the work once the statement has ended, commits
// it on the worker and then closes; given up, the program stays with its work.
TEST_F(BusySession, ClosingWithOpenWorkWaitsForTheSessionThenCommitsAndCloses) {
    {
        dbaccess::Query insert(main->osOracle);
        insert.setSqlText(QStringLiteral("update plom.pr107par set val1_107 = 'CLOSE' where attr_007 = 'aiPhone'"));
        insert.execute();
    }
    QObject worksheet;
    worksheet.setObjectName(QStringLiteral("WorkSheet_1"));
    main->mainTransaction.joined(&worksheet);
    main->addTransactionProbe(&worksheet, [this](const QString&) { return main->osOracle.inTransaction(); });
    ASSERT_TRUE(main->SessionInTransaction());
    main->show();
    {
        SessionHold hold(main->osOracle, kHolder);
        BlockWatch watch(main->osOracle);
        watch.step(QStringLiteral("closing the program, given up"));
        dialogs.answerMessage(DialogResult::No, kHolder);
        EXPECT_FALSE(main->close());
        EXPECT_TRUE(main->activationIdle()) << "a close given up queues nothing";
        EXPECT_TRUE(main->isVisible());

        watch.step(QStringLiteral("closing the program, waiting"));
        dialogs.answerMessage(DialogResult::Yes, kHolder);
        dialogs.answerMessage(DialogResult::Yes, QStringLiteral("The main session holds uncommitted work"));
        EXPECT_FALSE(main->close()) << "the close waits for the session";
        turn(300);
        expectNotBlocked(watch);
        EXPECT_TRUE(main->closeWaiting());
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->cursor().shape(), Qt::BusyCursor);
        EXPECT_FALSE(main->close()) << "a second close meanwhile is refused without a question";
        expectBroken(hold);
    }
    ASSERT_TRUE(uitest::waitUntil([&] { return !main->closeWaiting(); }, 60000));
    EXPECT_FALSE(main->isVisible()) << "the program closed once its work was committed";
    EXPECT_FALSE(main->osOracle.inTransaction());
    auto other = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    dbaccess::Query read(*other);
    read.setSqlText(QStringLiteral("select val1_107 from plom.pr107par where attr_007 = 'aiPhone'"));
    read.execute();
    EXPECT_EQ(read.field(0).asString(), "CLOSE");
}

// The automatic run of the script worksheet writes every row of a query as text: the rows beyond
// the first page are fetched by the statement's run, not by its completion on the window thread,
// which another window's statement that took the session meanwhile would hold up.
TEST_F(BusySession, TheScriptWorksheetsQueryAsTextIsFetchedByItsRun) {
    auto* part = new sqltools::TfmSQLPart(*main);
    part->pAuto = true;
    part->mePart->setText(QStringLiteral("select level n from dual connect by level <= 500"));
    part->executeCurrentStatement(true);
    // The run's calls end before its completion reaches the window thread, which does not turn
    // meanwhile; then another window's statement takes the session.
    QElapsedTimer waited;
    waited.start();
    while (!(part->quDyn.isOpen() && !main->osOracle.isHeldElsewhere()) && waited.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("the automatic run's query as text"));
    ASSERT_TRUE(uitest::waitUntil([part] { return !part->isRunning(); }, 60000));
    turn(100);
    expectNotBlocked(watch);
    EXPECT_TRUE(hold.holding()) << "the other window's statement goes on";
    expectBroken(hold);
    const QStringList lines = part->MeResult->toPlainText().split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("1")) && lines.contains(QStringLiteral("500"))) << "every row, not only the first page";
}

} // namespace

namespace {

// --- The main window's menus ------------------------------------------------------------------

// A command of the main window's menu bar and the questions it asks while another window's
// statement holds the main session, in order. Asked whether to wait, it gives up (No), so that
// nothing stays queued behind the test.
struct MenuCommand {
    const char* action;
    std::vector<std::pair<DialogResult, QString>> answers;
};

std::vector<MenuCommand> menuCommands() {
    const std::pair<DialogResult, QString> giveUp{DialogResult::No, kHolder};
    return {
        {"mmNormal", {}}, {"mmMasterDetail", {}}, {"mmScript", {}}, {"Project1", {}}, {"mmVersionCheck", {}},
        {"mmInstalations", {}}, {"mmEditPL", {}}, {"mmExecScript", {}}, {"mmTabStru", {}}, {"mmPLSQLStru", {}},
        {"mmGrantRevokerights", {}}, {"mmStatus", {}}, {"mmSorvaneLOGactivities", {}}, {"mmShowSORVANElog", {}},
        {"mmShowOraclesfile", {}}, {"mmPipe", {}}, {"mmSistemskiParametri", {}}, {"mmLongLogin", {}},
        {"mmRefreshTables", {}}, {"mmCompare2", {}}, {"mmChecktables", {}}, {"mmRepairtables", {}},
        {"mmConstraints", {}}, {"mmSearchfordisabledtriggers", {}}, {"mmSQLUtil", {}}, {"mmTablesreccount", {}},
        {"mmSistem", {}}, {"mmGenerateProc", {}}, {"mmInstalationsformoreusers", {}}, {"mmLock", {}}, {"mmAudit", {}},
        {"mmKocka", {}}, {"mmAnalyzeTable", {}},
        {"mmMonitor", {giveUp}},
        {"mmTableLength", {giveUp}},
        {"mmRestrictedEnable", {{DialogResult::Yes, QStringLiteral("preprečiti prijave")}, giveUp}},
        {"mmRestrictedDisable", {{DialogResult::Yes, QStringLiteral("omogočiti vsem")}, giveUp}},
        {"mmShowSession", {giveUp}},
    };
}

// The commands of the menu bar that are not rows above, and why.
const std::map<QString, const char*> kMenuCommandsElsewhere = {
    {QStringLiteral("mmConnect"), "DisconnectAndConnectWaitForTheWindowThatHoldsTheSession"},
    {QStringLiteral("mmDisconnect"), "DisconnectAndConnectWaitForTheWindowThatHoldsTheSession"},
    {QStringLiteral("mmActivateLargeRB"), "LargeRBWaitsForTheSessionAndTicksOnceTheServerHasAnswered"},
    {QStringLiteral("mmExit"), "ClosingWithOpenWorkWaitsForTheSessionThenCommitsAndCloses"},
    {QStringLiteral("mmSetup"), "a modal dialog (exec), which this test cannot drive"},
    {QStringLiteral("mmUserComments"), "a modal dialog (exec) over the comments file, no session"},
    {QStringLiteral("mmAbout"), "the program's information, no session"},
};

class BusySessionMenu : public BusySession, public ::testing::WithParamInterface<MenuCommand> {};

TEST_P(BusySessionMenu, TheCommandRunsWithoutWaitingForTheHeldSession) {
    const MenuCommand& command = GetParam();
    // The logon of the fixture is the connect command's: its commands are enabled as after one.
    main->enableConnectedActions(true);
    auto* action = main->menuBar()->findChild<QAction*>(QString::fromLatin1(command.action));
    ASSERT_NE(action, nullptr);
    // Some commands show only after a setting or the connect command finds their tables.
    action->setVisible(true);
    ASSERT_TRUE(action->isEnabled());
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    for (const auto& [result, text] : command.answers)
        dialogs.answerMessage(result, text);
    watch.step(QStringLiteral("menu command ") + QString::fromLatin1(command.action));
    action->trigger();
    turn(300);
    expectNotBlocked(watch);
    EXPECT_TRUE(main->activationIdle()) << "a command given up queues nothing";
    expectBroken(hold);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, BusySessionMenu, ::testing::ValuesIn(menuCommands()),
                         [](const ::testing::TestParamInfo<MenuCommand>& info) { return std::string(info.param.action); });

// A command added to the menus gets a row above (or a reason here).
TEST_F(BusySession, EveryMenuCommandIsDrivenByTheMenuCheck) {
    QStringList rows;
    for (const MenuCommand& command : menuCommands())
        rows << QString::fromLatin1(command.action);
    for (QAction* action : main->menuBar()->findChildren<QAction*>()) {
        if (action->isSeparator() || action->menu() || action->objectName().isEmpty())
            continue;
        EXPECT_TRUE(rows.contains(action->objectName()) || kMenuCommandsElsewhere.count(action->objectName()))
            << action->objectName().toStdString() << " has no row in the menu check";
    }
}

} // namespace
