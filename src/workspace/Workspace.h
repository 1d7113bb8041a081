// The program's shared state and services: the main session, connection, settings, automation flags and texts every window reads and writes.
#pragma once

#include "access/DataSet.h"
#include "access/Environment.h"
#include "access/Query.h"
#include "access/Session.h"
#include "platform/Dialogs.h"
#include "platform/ReportingDialogs.h"
#include "workspace/DrivenWindows.h"
#include "workspace/LargeRollbackSwitch.h"
#include "workspace/MainTransaction.h"
#include "workspace/MainSettings.h"
#include "workspace/PlSqlEditorHandOff.h"
#include "workspace/WindowOpeners.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace workspace {

// A tick that the main window shows as a checked menu item and other windows read; the main
// window follows every change through `onChange`.
class Tick {
public:
    bool isChecked() const { return checked_; }
    void setChecked(bool on) {
        if (on == checked_)
            return;
        checked_ = on;
        if (onChange)
            onChange(on);
    }
    std::function<void(bool)> onChange;

private:
    bool checked_ = false;
};

// One instance lives from start-up to the end of the program; the main window owns it, and every
// task window and logic class takes it by reference. Public fields are read and written directly,
// as their names are part of how those windows are described.
class Workspace : public MainSettings {
public:
    Workspace(dbaccess::Environment& environment, platform::Dialogs& dialogs);
    virtual ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Every box of every window goes through here; an unattended run switches its reporting on.
    platform::Dialogs& dialogs() const { return dialogs_; }
    platform::ReportingDialogs& runReport() const { return dialogs_; }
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
    // A SAVELOGINDATA of the CONNECT line: the next connect dialog of the main session saves the
    // logon it makes; it takes the request once (takeSaveLoginDataRequest).
    bool bHaveToSaveLoginData = false;
    bool takeSaveLoginDataRequest();
    QString currLargeRB = QStringLiteral("0");   // "0", "D" switched on by LARGERB, "N" switched off
    // The windows the unattended run drives by command word; the program registers them at start-up.
    DrivenWindows drivenWindows;
    // The task windows that menus, tool buttons and other windows open by name; the program
    // registers them at start-up, the main window shows them.
    WindowOpeners windowOpeners;

    // --- Shared texts (set once at start-up) --------------------------------------------------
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
    QString napakaRestricted;   // a restricted-session switch failed
    QString nizRestricted;      // RESTRICTEDLOGIN found sessions without the right

    // --- Counters -----------------------------------------------------------------------------
    int workSheetStevec = 0;
    int datasetStevec = 0;

    // --- Text holders: report header lines (also the server and installation lists), the
    // command lines of an unattended run, the lines of "vecInstalacij", the macro file ---------
    QStringList meVhod;
    QStringList meVhodParam;
    QStringList meMU;
    QStringList currMacros;   // replaced at every activation

    // --- Macro tables (filled once per run by readMacroTables) ---------------------------------
    // One element per shortcut, its key character; empty for an entry no key opens.
    QStringList mcKeys;
    std::array<QString, 50> mcMacro;
    std::array<QString, 50> mcMacroHeader;
    std::array<QString, 25> stMacro;
    int nrMacros = 0;
    int mcUkaz = 0;
    QString p_newLine = QStringLiteral("\r");

    // Ticked while the large rollback segment is online.
    Tick mmActivateLargeRB;

    // --- Statements and data sets on osOracle -------------------------------------------------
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

    // --- Services -----------------------------------------------------------------------------
    static void FileDirName(const QString& niz, QString& fileName, QString& FileDir);
    static QString zamenjaj(const QString& nizUkaz, const QString& nizOld, const QString& nizNew);
    QString zamenjave(const QString& niz, const QString& tip) const;
    static QString f_venPodpicje(const QString& niz);
    // Shows the GROUP BY refusal through the dialogs; the rewrite itself is a text rule.
    QString postaviLiveQuery(const QString& tekst);
    static QString replaceAll(const QString& text, const QString& find, const QString& replacement);
    QString pretvoriDescriptor() const;
    bool execDyn(const QString& niz);
    bool tableExists(const QString& owner, const QString& table);
    void BeriParameter(const QString& sprem, QString& vrednost, QString& opis);
    QString GetParam107(const QString& ime);
    void userVhodniParametri();
    bool sporocilo(const QString& niz);
    // False when the server refused the switch (the message names its error). Runs on the calling
    // thread: windows run the switch on a worker and take its outcome with takeLargeRBSwitch.
    bool mmActivateLargeRBClick();
    // "OFFLINE" while the tick is set, else "ONLINE".
    QString largeRBTargetState() const;
    // The switch's boxes and tick for its outcome on the session; false when the server refused.
    bool takeLargeRBSwitch(const QString& state, const LargeRollbackSwitch::Outcome& outcome);
    // A window's switch is on its way to the session: another click waits for its outcome.
    bool largeRBSwitching = false;
    void setRestrictedSession(const QString& mode);
    void listUnrestrictedSessions(const QString& kind, QString& list);
    // The date format of the settings on a session (Wrong DATE FORMAT on refusal).
    bool changeDateFormat(dbaccess::Session& session, const QString& format);

    // True when a window holds an open transaction on the main session's logon database. Windows
    // that can hold one register a probe for as long as they live; it is asked with that
    // database's connect string (jeVTransakciji of the worksheets).
    bool SessionInTransaction() const;
    void addTransactionProbe(QObject* window, std::function<bool(const QString& ime)> inTransaction);
    // The windows whose statements made the main session's open transaction.
    MainTransaction mainTransaction;

    // A window that an unattended run opened without waiting (REFRESH) holds back the program's
    // close until it is closed; closeReleased runs when the last such window has gone.
    void holdClose(QObject* window);
    bool closeHeld() const;
    std::function<void()> closeReleased;

    // Logs `session` on through the connect dialog for the window `connForm` (the dialog sets its
    // caption), as a worksheet logs on its private session. The shell installs it at start-up;
    // true when the session is connected afterwards.
    std::function<bool(dbaccess::Session& session, QObject* connForm)> connectSession;

    // Opens a file in a new PL/SQL editor for the windows that cannot create one themselves (the
    // project window); the program installs it at start-up.
    OpenPlSqlEditor openPlSqlEditor;

    // --- Macro file and templates -------------------------------------------------------------
    // Parses currMacros into the macro tables while they are empty (so once per run, by the
    // first editor window that finds entries). The first 50 shortcuts and 25 pop-up macros are kept.
    void readMacroTables();
    // The template ready for insertion at an editor's caret (see workspace/Templates.h).
    QString prepareInsertTemplate(bool newline, const QString& templateText) const;
    // The clipboard's text; empty when it is longer than 10 characters or cannot be read.
    static QString getClipboard();
    static QString brezNL(const QString& text);

    // Multi-installation: whether "vecInstalacij" in the current folder lists `server` with TRUE
    // (its lines go to meMU), and the installation of the connected user.
    bool aliJeVecInstacijNaTrenutniInstanci(const QString& server);
    void najdiglavnegaUserja();
    // The installation row that najdiglavnegaUserja takes over, read apart from taking it, so
    // that a window can read it on a worker. Nothing when the user has no row; throws OracleError.
    struct MainUser {
        QString instance;
        int userIndex = 0;
        QString userPlom, passPlom, userFaktur, passFaktur;
    };
    static std::optional<MainUser> readMainUser(dbaccess::Session& session, const QString& user);
    void takeMainUser(const MainUser& user);

    // Whether the command lines of an unattended run are being set up or carried out; driven
    // windows and services then skip their interactive questions.
    bool declRunParam = false;
    // Set where nobody can answer a box (a platform without a display): the run's boxes are
    // answered with their default buttons, and the program ends after the last command.
    bool answerBoxesAlone = false;
    // 0 when every command of the unattended run succeeded (and in interactive use), else 1. A
    // logon that fails before the run's first line fails the run as well.
    int runExitCode() const { return runFailed_ ? 1 : 0; }
    void markRunFailed() { runFailed_ = true; }

private:
    dbaccess::Environment& environment_;
    mutable platform::ReportingDialogs dialogs_;
    struct TransactionProbe {
        QPointer<QObject> window;
        std::function<bool(const QString&)> inTransaction;
    };
    std::vector<TransactionProbe> transactionProbes_;
    std::vector<QPointer<QObject>> closeHolders_;
    bool runFailed_ = false;
};

} // namespace workspace
