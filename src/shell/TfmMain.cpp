// The main window's life: creation from MONITOR.INI and the command line, activation, fold and restore, closing.
#include "shell/TfmMain.h"

#include "access/OracleError.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "shell/ActivationReads.h"
#include "shell/ConnectCommand.h"
#include "shell/ConnectLoginData.h"
#include "shell/TKript.h"
#include "shell/TaskWindows.h"
#include "shell/UnattendedRun.h"
#include "ui/LargeRollbackClick.h"
#include "ui/SessionQueue.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {

// "vecInstalacij" in the current folder: the servers that host several installations.
std::optional<platform::TextFile::Content> readInstallationList() {
    return platform::TextFile::read(QDir::current().filePath(QStringLiteral("vecInstalacij")));
}

} // namespace

TfmMain::TfmMain(dbaccess::Environment& environment, platform::Dialogs& dialogs, QStringList arguments,
                 QWidget* parent, bool answerAlone)
    : QMainWindow(parent), Workspace(environment, dialogs), arguments_(std::move(arguments)) {
    setObjectName(QStringLiteral("fmMain"));
    answerBoxesAlone = answerAlone;
    // An unattended run reports from the start: reading the command line may already show a box
    // (saved login data that cannot be read), and without a display that box must not wait.
    if (ProgramArguments::from(arguments_).declRunParam)
        runReport().startReporting(answerBoxesAlone);
    buildClientArea();
    buildMenu();
    buildToolBar();
    buildOpeners();
    fitMenuBar();
    enableConnectedActions(false);
    activationWork_ = std::make_unique<ui::SessionQueue>(*this, *this);
    // Task windows log their own sessions on through the same dialog, without knowing it.
    connectSession = [this](dbaccess::Session& session, QObject* connForm) {
        return showConnectDialog(*this, this->dialogs(), session, qobject_cast<QWidget*>(connForm), false, false);
    };
    FormCreate();
}

TfmMain::~TfmMain() = default;

void TfmMain::FormCreate() {
    FfmLockOra19 = nullptr;
    FfmAuditOra19 = nullptr;
    workSheetStevec = 0;
    visinaCela = height();
    visinaSlika = paMain->height();

    currLargeRB = QStringLiteral("0");
    currMoreInstall = false;
    bHaveToSaveLoginData = false;
    bSaveLoginData = false;
    bUseLoginData = false;
    bClearLoginData = false;
    mcKeys.clear();
    mcUkaz = 0;
    nrMacros = 0;
    p_newLine = QStringLiteral("\r");
    prvicNaFormi = true;
    Slika->setVisible(true);

    readSettingsFile();
    if (currShrani == QStringLiteral("ECM1"))
        takeStoredPasswords();

    pAutoG = false;
    applyCommandLine();
    datasetStevec = 0;
    defaultCommentsFolder(platform::ProgramFolder::path());
    readMultiInstallationFile();

    setCaptions();
    fitMenuBar();
    mainString = windowTitle();
    if (currLanguage == QStringLiteral("SLO"))
        mmRefreshTables->setVisible(false);
    if (currMinimizedMain == QStringLiteral("D"))
        toggleMinimized(true);
}

void TfmMain::fitMenuBar() {
    // Every menu title shows at the default size, whichever language set the captions.
    const int needed = menuBar()->sizeHint().width();
    if (needed > width())
        resize(needed, height());
}

void TfmMain::readSettingsFile() {
    const platform::IniFile ini(platform::ProgramFolder::filePath(QStringLiteral("MONITOR.INI")));
    workspace::StartupConnection connection;
    readSettings(ini, connection);
    connUser = connection.connUser;
    connServer = connection.connServer;
    currOwner = connection.currOwner;
    const QSize screen = dialogs().screenSize();
    fitFoldedPosition(screen.width(), screen.height(), width());
}

void TfmMain::takeStoredPasswords() {
    connPassword = TKript::vzemiGeslo(connServer, connUser);
    connPasswordUtil = TKript::vzemiGeslo(connServer, QStringLiteral("ORVI_UTIL"));
}

void TfmMain::readMultiInstallationFile() {
    if (!runParams_.asksMultiInstallation())
        return;
    const auto content = readInstallationList();
    currMoreInstall = content.has_value();
    if (content)
        meVhod = content->lines;
}

bool TfmMain::event(QEvent* e) {
    // Activation may open the connect dialog; it must not run inside the activation event itself.
    // Where no window manager activates windows, being shown the first time counts as the first
    // activation; a nested or repeated one finds nothing left to do.
    const bool firstShow = e->type() == QEvent::Show && prvicNaFormi;
    if ((e->type() == QEvent::WindowActivate || firstShow) && !closing_)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return QMainWindow::event(e);
}

void TfmMain::FormActivate() {
    // A window closing during this activation (the connect dialog, a driven window) activates
    // the main window again; that nested activation has nothing left to do.
    if (activating_ || closing_)
        return;
    activating_ = true;

    if (endRunWithoutCommands()) {
        activating_ = false;
        return;
    }
    // An unattended run reports from its logon on, under the CONNECT line that asked for it.
    if (runParams_.declRunParam && prvicNaFormi) {
        runReport().startReporting(answerBoxesAlone);
        for (const QString& line : meVhodParam) {
            if (parseCommand(line).word == QStringLiteral("CONNECT")) {
                runReport().setCommandLine(reportedLine(line));
                break;
            }
        }
    }
    // A later activation's logon is set up on a worker, as a click's is; its reads follow then.
    const bool connectAtOnce = prvicNaFormi || unattendedRunInProgress();
    const bool reconnecting = !osOracle.isConnected() && !connectAtOnce;
    if (!osOracle.isConnected()) {
        if (connectAtOnce)
            connectMainSession();
        else
            connectOnWorker([this] { readActivationState(); });
    }
    if (closing_) {
        activating_ = false;
        return;
    }

    if (!prvicNaFormi) {
        // Another window's statement may hold the main session: what an activation reads from
        // it is read on a worker, and the window goes on painting meanwhile.
        reloadMacroFile();
        if (!reconnecting)
            readActivationState();
        mmKocka->setVisible(!currCubeCompany.isEmpty());
        activating_ = false;
        return;
    }

    // The multi-installation probe and the connected user's installation are read on a worker
    // once the session is free: the caption gains its suffix then.
    setWindowTitle(connectedCaption(QString()));

    if (!runParams_.runParamType.isEmpty() && prvicNaFormi && osOracle.isConnected())
        runCommandLines();
    prvicNaFormi = false;

    reloadMacroFile();
    runParams_.declRunParam = false;
    // A list that waits for its loader is still being carried out; it clears the flag at its end.
    if (!run_ || !run_->waitingForProgram())
        declRunParam = false;
    if (!closing_)
        readActivationState();
    mmKocka->setVisible(!currCubeCompany.isEmpty());
    activating_ = false;
}

QString TfmMain::connectedCaption(const QString& suffix) const {
    return nizMain + QStringLiteral("  ") + connUser + u'@' + connServer + QStringLiteral("  Oracle:")
        + ORACLEVersionAll + suffix + p_verzijaPLSQL;
}

QString TfmMain::showMultiInstallation(bool installationsReadable) {
    mmInstalationsformoreusers->setVisible(installationsReadable);
    mmMoreInstalationsCrtica->setVisible(installationsReadable);
    return installationsReadable ? QStringLiteral("  (MULTIUSER)") : QString();
}

void TfmMain::readActivationState() {
    // One read at a time: an activation while one waits finds the state it will show.
    if (!activationWork_->isIdle())
        return;
    const bool probe = aliJeVecInstacijNaTrenutniInstanci(connServer);
    const bool findMainUser = currMoreInstall && osOracle.isConnected();
    if (!probe && !findMainUser) {
        setWindowTitle(connectedCaption(QString()));
        return;
    }
    auto outcome = std::make_shared<ActivationReads::Outcome>();
    activationWork_->post(
        osOracle, [this, outcome, probe, findMainUser, user = connUser] {
            *outcome = ActivationReads::read(osOracle, probe, findMainUser, user);
        },
        [this, outcome] {
            setWindowTitle(connectedCaption(outcome->probed ? showMultiInstallation(outcome->installationsReadable) : QString()));
            takeMainUserRead(*outcome);
        });
}

void TfmMain::findMainUser() {
    if (!currMoreInstall || !osOracle.isConnected())
        return;
    auto outcome = std::make_shared<ActivationReads::Outcome>();
    activationWork_->post(
        osOracle, [this, outcome, user = connUser] { *outcome = ActivationReads::read(osOracle, false, true, user); },
        [this, outcome] { takeMainUserRead(*outcome); });
}

void TfmMain::takeMainUserRead(const ActivationReads::Outcome& outcome) {
    if (outcome.mainUser)
        takeMainUser(*outcome.mainUser);
    if (outcome.mainUserError)
        dialogs().messageBox(platform::message(outcome.mainUserError->message(), platform::MessageKind::Error));
}

bool TfmMain::activationIdle() const {
    return activationWork_->isIdle();
}

void TfmMain::reloadMacroFile() {
    currMacros.clear();
    const QString path = platform::WindowsPath::fromEnvironment().toLocal(currMacroFile, platform::ProgramFolder::path());
    if (const auto content = platform::TextFile::read(path); content && QFileInfo(path).isFile())
        currMacros = content->lines;
}

void TfmMain::tbMinClick() {
    toggleMinimized(false);
}

void TfmMain::toggleMinimized(bool force) {
    // The fold state is whether the picture panel is shown, also before the window is.
    if (force || !paMain->isHidden()) {
        paMain->hide();
        setMinimumHeight(0);
        resize(width(), visinaCela - visinaSlika + 1);
        move(currMinLeft, currMinTop);
        return;
    }
    paMain->show();
    resize(width(), visinaCela);
    const int screenHeight = dialogs().screenSize().height();
    if (y() + height() > screenHeight)
        move(x(), screenHeight - height() - 30);
}

bool TfmMain::FormCloseQuery() {
    // A script window whose worker runs a statement on osOracle needs the session until it ends.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QVariant idle = window->property("threadNadaljuj");
        if (idle.isValid() && !idle.toBool()) {
            dialogs().messageBox({currLanguage == QStringLiteral("SLO")
                                     ? QStringLiteral("Skripta se še izvaja. Počakaj, da se stavek konča.")
                                     : QStringLiteral("A script is still running. Wait until its statement ends."),
                                 {}, platform::MessageKind::Warning});
            return false;
        }
    }
    if (!settleMainSessionWorkForClose())
        return false;
    if (bClearLoginData && !ClearLoginData())
        dialogs().messageBox({QStringLiteral("The login data in the registry could not be cleared."), {},
                             platform::MessageKind::Error});
    return true;
}

bool TfmMain::settleMainSessionWorkForClose() {
    // Where nobody can answer, nothing can take the session in between: settled at once.
    if (answerBoxesAlone)
        return settleMainSessionWork();
    if (closeWaiting_)
        return false;
    if (closeWorkSettled_ || !osOracle.isConnected() || !SessionInTransaction())
        return true;
    // Another window's statement may hold the session, or take it while the question is open:
    // the commit or rollback runs on the worker, and the window closes when it has ended.
    if (!activationWork_->admitClick(osOracle))
        return false;
    closeWaiting_ = true;
    activationWork_->whenFree(osOracle, [this] { settleOnWorkerThenClose(); });
    return false;
}

void TfmMain::settleOnWorkerThenClose() {
    // The statement waited for may have settled the work itself.
    if (!osOracle.isConnected() || !SessionInTransaction()) {
        closeAgain();
        return;
    }
    const std::optional<bool> commit = askSettleMainSessionWork();
    if (!commit) {
        closeWaiting_ = false;
        return;
    }
    activationWork_->post(
        osOracle, [this, commit = *commit] { commit ? osOracle.commit() : osOracle.rollback(); },
        [this] {
            mainTransaction.settle();
            closeAgain();
        },
        [this](const dbaccess::OracleError& error) {
            closeWaiting_ = false;
            dialogs().messageBox({error.message(), {}, platform::MessageKind::Error});
        });
}

void TfmMain::closeAgain() {
    closeWaiting_ = false;
    closeWorkSettled_ = true;
    close();
    closeWorkSettled_ = false;
}

void TfmMain::FormClose() {
    if (currLargeRB == QStringLiteral("D")) {
        currLargeRB = QStringLiteral("N");
        mmActivateLargeRB.setChecked(true);
        mmActivateLargeRBClick();
    }
}

void TfmMain::closeEvent(QCloseEvent* e) {
    if (closeWaiting_ || !FormCloseQuery()) {
        e->ignore();
        return;
    }
    if (currLargeRB == QStringLiteral("D") && !answerBoxesAlone) {
        // The segment goes offline on the worker, and the window closes once it has.
        e->ignore();
        if (!activationWork_->admitClick(osOracle))
            return;
        currLargeRB = QStringLiteral("N");
        mmActivateLargeRB.setChecked(true);
        closeWaiting_ = true;
        ui::postLargeRollbackSwitch(*activationWork_, *this, [this] { closeAgain(); });
        return;
    }
    closing_ = true;
    FormClose();
    e->accept();
    closeTaskWindows();
}

void TfmMain::closeTaskWindows() {
    // Task windows have no owner; the program ends with this window, so they close with it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
}

void TfmMain::tbExitClick() {
    close();
}

void TfmMain::mmExitClick() {
    close();
}

} // namespace shell
