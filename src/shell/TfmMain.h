// The main window: the program's shared state, its menu and tool bar, and the services every task window calls.
#pragma once

#include "access/DataSet.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "platform/Dialogs.h"
#include "shell/CommandLine.h"
#include "shell/ConnectValues.h"
#include "shell/DrivenWindows.h"
#include "shell/MainSettings.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QWidget;

namespace shell {

// One instance lives from start-up to the end of the program; windows that need the shared state
// receive it by reference. Public fields are read and written directly by the task windows, as
// their names are part of how those windows are described.
class TfmMain : public QMainWindow, public MainSettings {
    Q_OBJECT

public:
    // `arguments` are the command-line arguments after the program name. Creation runs FormCreate.
    TfmMain(dbaccess::Environment& environment, platform::Dialogs& dialogs, QStringList arguments,
            QWidget* parent = nullptr);
    ~TfmMain() override;

    platform::Dialogs& dialogs() const { return dialogs_; }
    dbaccess::Environment& environment() const { return environment_; }

    // --- Connection ---------------------------------------------------------------------------
    dbaccess::Session osOracle;
    QString connUser;           // upper case
    QString connPassword;
    QString connPasswordUtil;   // password of ORVI_UTIL
    QString connServer;
    QString currOwner;
    QString ORACLEVersion;      // major version, one or two digits
    QString ORACLEVersionDod;   // one character after the major version
    QString ORACLEVersionAll;   // the full version text
    bool pAutoG = false;        // the next connect dialog confirms itself after one second
    bool p_ScriptAudit = false;
    QString p_hostAudit;        // "Z", "L", "N" or empty
    QString p_hostAuditUpor;
    QString p_hostAuditHost;
    QString mainString;         // caption at creation, from which the connect dialog builds its own

    // --- Multi-installation -------------------------------------------------------------------
    bool currMoreInstall = false;
    int currUserIndex = -1;
    QString currInstanceAs;
    QString currUserAsPlom;
    QString currPassAsPlom;
    QString currUserAsFaktur;
    QString currPassAsFaktur;

    // --- Automation flags ---------------------------------------------------------------------
    bool VersionOK = false;
    bool pExecuteScriptNapaka = false;
    bool bSaveLoginData = false;
    bool bUseLoginData = false;
    bool bClearLoginData = false;
    QString currLargeRB = QStringLiteral("0");   // "0", "D" switched on by LARGERB, "N" switched off
    // The windows the unattended run drives by command word; the program registers them at start-up.
    DrivenWindows drivenWindows;

    // --- Shared texts (setCaptions) -----------------------------------------------------------
    QString nizError;
    QString nizStart;
    QString nizStop;
    QString nizCommit;
    QString nizRollback;
    QString nizExit;
    QString nizSave;
    QString nizRefresh;
    QString nizDone;
    QString nizErrorRB;
    QString nizMissingRights;

    // --- Counters -----------------------------------------------------------------------------
    int workSheetStevec = 0;
    int datasetStevec = 0;

    // --- Macro tables -------------------------------------------------------------------------
    QPlainTextEdit* currMacros = nullptr;   // replaced at every activation
    QStringList mcKeys;
    std::array<QString, 50> mcMacro;
    std::array<QString, 50> mcMacroHeader;
    std::array<QString, 25> stMacro;
    int nrMacros = 0;
    int mcUkaz = 0;
    QString p_newLine = QStringLiteral("\r");

    // --- Components ---------------------------------------------------------------------------
    QWidget* paMainToolBar = nullptr;
    QToolBar* tbMain = nullptr;
    QWidget* paMain = nullptr;
    QLabel* Slika = nullptr;
    QPlainTextEdit* meVhod = nullptr;        // report header lines, also server and installation lists
    QPlainTextEdit* meVhodParam = nullptr;   // command lines of an unattended run
    QPlainTextEdit* meMU = nullptr;          // lines of "vecInstalacij"
    QMenu* popMain = nullptr;
    QAction* miGlava = nullptr;
    QAction* miRaz1 = nullptr;
    QAction* miVersion = nullptr;
    QAction* miServer = nullptr;
    QAction* miUser = nullptr;
    QMenu* pmOkna = nullptr;
    QTimer* tiCloseForm = nullptr;

    // Statements and data sets on osOracle.
    dbaccess::DataSet quVersion;
    dbaccess::DataSet quVersionRelease;
    dbaccess::DataSet quOracle;
    dbaccess::Query quTemporary;
    dbaccess::Query quDateFormat;
    dbaccess::Query quDyn;
    dbaccess::DataSet quDynSistem;
    dbaccess::DataSet quDynSistem1;
    dbaccess::DataSet quDynDS;
    dbaccess::DataSet quDsDyn;
    dbaccess::DataSet quSelAnyDict;
    dbaccess::DataSet quTableExists;
    dbaccess::DataSet quRestricted;
    dbaccess::DataSet quLastVersionCheckDatabase;
    dbaccess::Query quUpdateStatusMU;
    dbaccess::DataSet quMoreInstall;
    dbaccess::DataSet quCount;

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
    QAction* mmActivateLargeRB = nullptr;   // ticked while the large rollback segment is online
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
    void enableConnectedActions(bool enabled);
    void setCaptions();
    void mmAboutClick();
    void tbConnectClick();
    void mmConnectClick();
    void mmDisconnectClick();
    void mmSetupClick();
    void mmUserCommentsClick();
    void ToolButton4Click();
    void tbOknaClick();
    void mmRestrictedEnableClick();
    void mmRestrictedDisableClick();
    void mmShowSessionClick();

    // --- Services -----------------------------------------------------------------------------
    static void FileDirName(const QString& niz, QString& fileName, QString& FileDir);
    static QString zamenjaj(const QString& nizUkaz, const QString& nizOld, const QString& nizNew);
    QString zamenjave(const QString& niz, const QString& tip) const;
    static QString f_venPodpicje(const QString& niz);
    // Shows the GROUP BY refusal through the dialogs; the rewrite itself is TextRules'.
    QString postaviLiveQuery(QObject* Sender, const QString& tekst);
    static QString replaceAll(const QString& text, const QString& find, const QString& replacement);
    QString pretvoriDescriptor() const;
    bool execDyn(const QString& niz);
    bool tableExists(const QString& owner, const QString& table);
    void BeriParameter(const QString& sprem, QString& vrednost, QString& opis);
    QString GetParam107(const QString& ime);
    void userVhodniParametri();
    bool sporocilo(const QString& niz);
    bool SessionInTransaction() const;
    void mmActivateLargeRBClick(QObject* Sender);
    void setRestrictedSession(const QString& mode);
    void listUnrestrictedSessions(QObject* Sender, const QString& kind, QString& list);

    // Multi-installation: whether "vecInstalacij" in the current folder lists `server` with TRUE,
    // and the installation of the connected user.
    bool aliJeVecInstacijNaTrenutniInstanci(const QString& server);
    void najdiglavnegaUserja();

    // State the automation and the tests read.
    bool declRunParamSet() const { return runParams_.declRunParam; }
    // The first four arguments as the command-line step kept them.
    const ProgramArguments& runArguments() const { return runParams_; }
    // The command lines of the first activation are being carried out; activations meanwhile
    // (a driven window or dialog closing) neither connect nor start them again.
    bool unattendedRunInProgress() const { return runInProgress_; }
    bool firstActivationPending() const { return prvicNaFormi; }
    const QString& versionText() const { return p_verzijaPLSQL; }
    const QString& mainTitle() const { return nizMain; }
    const QString& restrictedErrorText() const { return napakaRestricted; }
    const QString& restrictedQuestionText() const { return nizRestricted; }
    int fullHeight() const { return visinaCela; }
    int pictureHeight() const { return visinaSlika; }
    // The connect dialog hands its save request over once, then it is cleared.
    bool takeSaveLoginDataRequest();
    // The connection fields a CONNECT command reads, and taking back what it wrote; a save
    // request it raised stays until the connect dialog takes it.
    ConnectFields connectFields() const;
    void takeConnectFields(const ConnectFields& fields);
    // The caption of step 3 of the activation: title, user@server, version, suffix, program version.
    QString connectedCaption(const QString& suffix) const;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void buildToolBar();
    void buildClientArea();
    void setMenuCaptionsSlovenian();
    void setToolHintsSlovenian();
    void readSettingsFile();
    void takeStoredPasswords();
    void applyCommandLine();
    void readMultiInstallationFile();
    QString probeMultiInstallation();
    void reloadMacroFile();
    void runCommandLines();
    // Items whose windows are not part of the program yet stay visible but disabled.
    void disableMissingWindows();

    dbaccess::Environment& environment_;
    platform::Dialogs& dialogs_;
    QStringList arguments_;

    bool prvicNaFormi = true;
    ProgramArguments runParams_;
    int visinaCela = 0;
    int visinaSlika = 0;
    QString nizMain;
    QString p_verzijaPLSQL;
    QString napakaRestricted;
    QString nizRestricted;
    bool bHaveToSaveLoginData = false;
    QPointer<QWidget> FfmLockOra19;
    QPointer<QWidget> FfmAuditOra19;
    int trenOkna = 0;
    std::array<QPointer<QWidget>, 100> aTrenOkna;
    QAction* lastPMFunction = nullptr;

    bool activating_ = false;   // an activation is running; nested ones (a dialog closing) wait
    bool closing_ = false;      // the window accepted its close; no further activation work
    bool runInProgress_ = false;   // the command lines are being carried out
};

} // namespace shell
