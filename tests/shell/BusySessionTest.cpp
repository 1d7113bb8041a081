// Tests that no window waits for a session that another window's statement holds: every window kind opens and turns, a worksheet reads its history, the main window is activated, and Break then ends the statement.
#include "../ui/UiTestSupport.h"
#include "DrivesFixture.h"
#include "SessionHold.h"

#include "deployment/TfmErrors.h"
#include "shell/TaskWindowRegistry.h"
#include "sqltools/TfmWorkSheet.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/WindowOpeners.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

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

} // namespace
