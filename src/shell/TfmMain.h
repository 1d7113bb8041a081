// The main window: the program's shared state, its menu and tool bar, and the services every task window calls.
#pragma once

#include "shell/CommandLine.h"
#include "shell/ConnectCommand.h"
#include "shell/ActivationReads.h"
#include "shell/ConnectValues.h"
#include "shell/RunWindow.h"
#include "workspace/Workspace.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QWidget;

namespace ui {
class SessionQueue;
}

namespace shell {

class TaskWindows;
class UnattendedRun;

// One instance lives from start-up to the end of the program. It owns the shared state (its
// Workspace part), which task windows receive by reference; the window itself keeps the menu,
// the tool bar, the activation and the window lists.
class TfmMain : public QMainWindow, public workspace::Workspace, public RunWindow {
    Q_OBJECT

public:
    // `arguments` are the command-line arguments after the program name. Creation runs FormCreate.
    // `answerAlone`: nobody can answer a box (no display); see answerBoxesAlone.
    TfmMain(dbaccess::Environment& environment, platform::Dialogs& dialogs, QStringList arguments,
            QWidget* parent = nullptr, bool answerAlone = false);
    ~TfmMain() override;

    // --- Components ---------------------------------------------------------------------------
    QWidget* paMainToolBar = nullptr;
    QToolBar* tbMain = nullptr;
    QWidget* paMain = nullptr;
    QLabel* Slika = nullptr;
    QMenu* popMain = nullptr;
    QAction* miGlava = nullptr;
    QAction* miRaz1 = nullptr;
    QAction* miVersion = nullptr;
    QAction* miServer = nullptr;
    QAction* miUser = nullptr;
    QMenu* pmOkna = nullptr;
    QTimer* tiCloseForm = nullptr;

    // Main menu.
    QMenu* mmConnDisc = nullptr;
    QAction* mmConnect = nullptr;
    QAction* mmDisconnect = nullptr;
    QAction* mmSetup = nullptr;
    QAction* mmUserComments = nullptr;
    QAction* N1 = nullptr;
    QMenu* mmWorkSheet = nullptr;
    QAction* mmNormal = nullptr;
    QAction* mmMasterDetail = nullptr;
    QAction* mmScript = nullptr;
    QMenu* mmProject = nullptr;
    QAction* Project1 = nullptr;
    QAction* mmVersionCheck = nullptr;
    QAction* mmInstalations = nullptr;
    QAction* mmEditPL = nullptr;
    QAction* mmExecScript = nullptr;
    QMenu* mmStructures = nullptr;
    QAction* mmTabStru = nullptr;
    QAction* mmPLSQLStru = nullptr;
    QAction* mmGrantRevokerights = nullptr;
    QAction* mmStatus = nullptr;
    QMenu* mmCompare = nullptr;
    QAction* mmActivateLargeRBItem = nullptr;   // shows the shared tick mmActivateLargeRB
    QAction* N3 = nullptr;
    QAction* mmSorvaneLOGactivities = nullptr;
    QAction* mmShowSORVANElog = nullptr;
    QAction* mmShowOraclesfile = nullptr;
    QAction* mmPipe = nullptr;
    QAction* mmSistemskiParametri = nullptr;
    QAction* N4 = nullptr;
    QAction* mmRestrictedEnable = nullptr;
    QAction* mmRestrictedDisable = nullptr;
    QAction* mmShowSession = nullptr;
    QAction* mmLongLogin = nullptr;
    QAction* N5 = nullptr;
    QAction* mmRefreshTables = nullptr;
    QAction* mmCompare2 = nullptr;
    QAction* N2 = nullptr;
    QAction* mmChecktables = nullptr;
    QAction* mmRepairtables = nullptr;
    QAction* mmConstraints = nullptr;
    QAction* mmSearchfordisabledtriggers = nullptr;
    QAction* N7 = nullptr;
    QAction* mmSQLUtil = nullptr;
    QAction* mmTablesreccount = nullptr;
    QAction* mmSistem = nullptr;
    QAction* mmGenerateProc = nullptr;
    QAction* mmMoreInstalationsCrtica = nullptr;
    QAction* mmInstalationsformoreusers = nullptr;
    QMenu* mmLockAudit = nullptr;
    QAction* mmLock = nullptr;
    QAction* mmAudit = nullptr;
    QAction* N8 = nullptr;
    QAction* mmKocka = nullptr;
    QAction* mmMonitor = nullptr;
    QAction* mmTableLength = nullptr;
    QAction* mmAnalyzeTable = nullptr;
    QAction* mmAbout = nullptr;
    QAction* mmExit = nullptr;

    // Tool bar, left to right.
    QAction* tbConnect = nullptr;   // checkable: down while a connect is in progress
    QAction* tbWorkSheet = nullptr;
    QAction* tbMasterDetail = nullptr;
    QAction* tbWSPart = nullptr;
    QAction* tbEditPL = nullptr;
    QAction* tbOpenProject = nullptr;
    QAction* tbExecScript = nullptr;
    QAction* tbErrors = nullptr;
    QAction* tbStructures = nullptr;
    QAction* tbPLBlocks = nullptr;
    QAction* tbMin = nullptr;
    QAction* tbOkna = nullptr;
    QAction* ToolButton4 = nullptr;   // saves the settings at once
    QAction* tbExit = nullptr;

    // --- Window events ------------------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();

    // --- Handlers -----------------------------------------------------------------------------
    void tbExitClick();
    void mmExitClick();
    void tbMinClick();
    void toggleMinimized(bool force);
    // Where the folded window stands; none while it is not folded.
    std::optional<QPoint> foldedPlace() const;
    void enableConnectedActions(bool enabled);
    void setCaptions();
    void mmAboutClick();
    // The user's Connect and Disconnect: while another window's statement holds the main session
    // they ask whether to wait for it, and then run once it is free.
    void tbConnectClick();
    void mmConnectClick();
    void mmDisconnectClick();
    // Before anything logs the main session off: when windows hold open work on it, asks whether
    // to commit it, roll it back or keep it; false when the user keeps it (nothing may log off).
    bool settleMainSessionWork();
    // The close's part of it: false while the commit or rollback waits for the session or runs on
    // the worker; the window closes again by itself once it is done.
    bool settleMainSessionWorkForClose();
    // A close waits for the session or for its work on the worker; further closes are refused.
    bool closeWaiting() const { return closeWaiting_; }
    void mmSetupClick();
    void mmUserCommentsClick();
    void ToolButton4Click();
    void mmRestrictedEnableClick();
    void mmRestrictedDisableClick();
    void mmShowSessionClick();

    // --- Window openers, chooser and window list ----------------------------------------------
    void mmNormalClick();
    void mmLockClick();
    void mmAuditClick();
    void mmMonitorClick();
    void mmTableLengthClick();
    // Offers the open windows whose names begin with `prefix` (as written) in the pop-up under the
    // tool bar at `x`; true when none is open, so that the caller opens one at once.
    bool offerOpenWindows(const QString& prefix, int x);
    // The window at `index` (from 0) of the last list or chooser.
    void activateListedWindow(int index);
    void openNewWindow();
    void tbOknaClick();
    // Enables the openers whose windows have joined, by the connection rule, and the sub-menus
    // that then hold an enabled item. Runs after every connect, disconnect, join and change of
    // an item's visibility.
    void refreshCommandStates();
    QWidget* lockOra19() const { return FfmLockOra19; }
    QWidget* auditOra19() const { return FfmAuditOra19; }

    // --- Unattended runs and the connect command -------------------------------------------------
    // The Connect command at once, without waiting for the session: the first activation and the
    // run, which no other window's statement can hold up.
    void connectMainSession() override;
    void minimize() override { toggleMinimized(true); }
    void startCloseTimer() override;
    QWidget* connectingWindow() override { return this; }
    void showConnecting() override;
    void showConnection(bool connected, bool systemParameters) override;
    void closeWindow() override { close(); }

    // State the automation and the tests read.
    bool declRunParamSet() const { return declRunParam; }
    // The first four arguments as the command-line step kept them.
    const ProgramArguments& runArguments() const { return runParams_; }
    // The command lines of the first activation are being carried out; activations meanwhile
    // (a driven window or dialog closing) neither connect nor start them again.
    bool unattendedRunInProgress() const;
    bool firstActivationPending() const { return prvicNaFormi; }
    const QString& versionText() const { return p_verzijaPLSQL; }
    const QString& mainTitle() const { return nizMain; }
    int fullHeight() const { return visinaCela; }
    int pictureHeight() const { return visinaSlika; }
    // The caption of step 3 of the activation: title, user@server, version, suffix, program version.
    QString connectedCaption(const QString& suffix) const;
    // No activation's read of the main session is queued or under way.
    bool activationIdle() const;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void buildToolBar();
    void buildClientArea();
    // ALTER SYSTEM ENABLE or DISABLE RESTRICTED SESSION, on the activation's worker.
    void switchRestrictedSession(const QString& word);
    void setMenuCaptionsSlovenian();
    void setToolHintsSlovenian();
    void readSettingsFile();
    void takeStoredPasswords();
    void applyCommandLine();
    void readMultiInstallationFile();
    // The probe's outcome on the menus; the caption's suffix.
    QString showMultiInstallation(bool installationsReadable);
    // A later activation's reads, on a worker.
    void readActivationState();
    // The installation of the connected user (multi-installation mode), read on a worker.
    void findMainUser();
    void takeMainUserRead(const ActivationReads::Outcome& outcome);
    // Runs `then` once no other window's work holds the main session, after asking the user
    // whether to wait for it; nothing when the user gives the click up.
    void whenMainSessionFree(std::function<void()> then);
    // The connect command with its reads of the session on the activation's worker; `then` after
    // the logon has been set up (or abandoned).
    void connectOnWorker(std::function<void()> then);
    void connectWith(SessionReads reads, std::function<void()> then);
    // The question of settleMainSessionWork: commit (true), roll back (false), or keep (none).
    std::optional<bool> askSettleMainSessionWork();
    // At close, once the session is free: the question, then the work settled on the worker.
    void settleOnWorkerThenClose();
    void closeAgain();
    void reloadMacroFile();
    void runCommandLines();
    void closeTaskWindows();
    void fitMenuBar();

    // A command that opens a task window: its menu item, its tool button, the windows whose
    // joining enables it, and the name prefix of the windows its chooser offers (none: the button
    // opens at once).
    struct Opener {
        QAction* menuItem = nullptr;
        QAction* toolButton = nullptr;
        QStringList windows;
        QString chooserPrefix;
        std::function<void()> open;
    };
    void buildOpeners();
    void chooseWindow(const Opener& opener, QAction* under);
    void openSingle(const QString& plain, const QString& ora19, QPointer<QWidget>& ora19Field);
    // The count a readiness statement gives, read on the activation's worker; `then` gets it,
    // and its error is shown instead.
    void whenReady(const QString& statement, std::function<void(qint64)> then);
    bool isJoined(const Opener& opener) const;
    int toolBarLeft(QAction* button) const;
    void clearWindowList();
    void listWindow(QWidget* window);

    QStringList arguments_;

    bool prvicNaFormi = true;
    ProgramArguments runParams_;
    int visinaCela = 0;
    int visinaSlika = 0;
    QString nizMain;
    QString p_verzijaPLSQL;
    QPointer<QWidget> FfmLockOra19;
    QPointer<QWidget> FfmAuditOra19;
    int trenOkna = 0;
    QList<QPointer<QWidget>> aTrenOkna;   // every listed window, however many
    std::function<void()> lastPMFunction;
    std::unique_ptr<TaskWindows> taskWindows_;
    std::vector<Opener> openers_;
    bool connectedCommands_ = false;   // the connection rule's state, as the last connect or disconnect left it

    bool activating_ = false;   // an activation is running; nested ones (a dialog closing) wait
    bool closing_ = false;      // the window accepted its close; no further activation work
    bool closeWaiting_ = false;       // a close waits for the main session or its worker
    bool closeWorkSettled_ = false;   // the close's commit or rollback has run on the worker
    // The command lines of the first activation; kept while windows that run on hold its end.
    std::shared_ptr<UnattendedRun> run_;
    QString commandFileProblem_;   // why the named command file cannot drive a run
    // The first activation of a run whose command file cannot drive it ends the program.
    bool endRunWithoutCommands();
    // Last: destroyed before the shared state whose session its work uses.
    std::unique_ptr<ui::SessionQueue> activationWork_;
};

} // namespace shell
