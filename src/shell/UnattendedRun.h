// The unattended run: the command lines carried out once after the first logon, per server or per installation.
#pragma once

#include "deployment/Installation.h"
#include "shell/CommandLine.h"
#include "workspace/DrivenWindow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace shell {

class TfmMain;

// Works on the main window's shared state; created by the first activation, and kept by the main
// window. Windows of the run are shown modally, so the run itself is one call on the
// user-interface thread, unless a window runs on after its command (a validation, a refresh): the
// run then waits for it, without a loop of its own, before the next server's or installation's
// logon and before its end, and goes on from the window's report.
class UnattendedRun : public std::enable_shared_from_this<UnattendedRun> {
public:
    explicit UnattendedRun(TfmMain& main);

    // The first activation's run: the installations in multi-installation mode, else every
    // server of "instance.txt" (or the current one). Errors that end the run are shown here;
    // the program then stays open.
    void run();
    // True once the run has ended, its windows that ran on included.
    bool finished() const { return finished_; }

    // The ordinary run over the server list.
    void IzvediCeloSkripto();
    // The multi-installation run over ORVI_UTIL.ORVI_INSTALATIONS; the program stays open after it.
    void runInstallations();
    // The command lines for the installation that the main window's installation fields describe.
    void IzvediCeloSkriptoVecUserjev();

    // Stores the status and the current date and time in the installation's row and commits.
    void shraniMUStatus(int upor, const QString& status);
    // The output file name of COMPARE, SISTEM and IZVEDISQL: the folder of `name` (or "a:\"),
    // `prefix` and the organisation code; "DF" names end in "!.txt". Returns the folder.
    QString buildOutputFileName(QString& name, const QString& prefix);
    // Whether a script of the comma-separated `list` (whole items) has an executed statement.
    bool lastVersionExecuted(const QString& list);
    // Runs the program of `commandLine` and returns its exit code; a program that cannot be
    // started or watched ends the run.
    int zazeniInCakaj(const QString& commandLine);

    // The servers of "instance.txt" in the program folder; at most 20 are used.
    static constexpr int kMaxServers = 20;
    // The error file of a failed LASTVERSIONCHECK.
    static QString lastVersionErrorFile() { return QStringLiteral("c:\\prenos\\kalvendo.err"); }

private:
    enum class ListEnd { Completed, Stopped };
    // What the run waits for while windows that run on hold it: the next server's (or, in the
    // multi-installation run, the next installation's) logon, or the end.
    enum class Waiting { Nothing, NextServer, End };

    // How one server's or one installation's list stands; decides the close.
    struct ListState {
        bool closePermission = false;
        bool loadFailure = false;
    };

    // Runs a part of the run; an error that ends the run is shown here, and the run's end follows
    // unless it waits for the next server.
    void runPart(const std::function<void()>& part);
    // The servers from the current one on; stops to wait before a logoff that windows still hold.
    void continueServers();
    // One server's logon and list; false when the arguments give no command at all.
    bool runServer();
    // The installations from the current one on; stops to wait before a logon that windows still
    // hold, as the servers do.
    void continueInstallations();
    // One installation's logon, list and status.
    void runInstallation(const deployment::Installation& installation);
    // After the last installation: the main session logged on again as the run found it.
    void logBackOn();
    // The close, once no window that runs on holds it.
    void endRun();
    // A window that ran on has ended its work.
    void windowEnded(workspace::DrivenResult result);

    QStringList serverList();
    QStringList currentCommandLines();
    ListEnd runLine(int k, const ParsedCommand& command, ListState& state, bool multiInstallation);
    // runLine with the line as the prefix of whatever the run reports meanwhile.
    ListEnd runReportedLine(int k, const QString& line, ListState& state, bool multiInstallation);
    void largeRollbackSegment(const ParsedCommand& command);
    void largeRollbackSegmentOffAtEnd();
    // RESTRICTEDLOGIN; Stopped when the user gave the wait up.
    ListEnd restrictedLogin(const ParsedCommand& command);
    void connectDuringRun(const ParsedCommand& command);
    void connectInstallationOwner(const ParsedCommand& command);
    void checkAuditLink();
    bool scriptHasRowsForOwner(const QString& script);
    // A window command: the run's own part, then the registered window. False when the close
    // permission must be cleared.
    bool driveWindow(workspace::DrivenCommand command);
    void renameCheckedVersionFile(const QString& versionFile);
    void writeLastVersionErrorFile(const QString& list);
    void loadFailed(const QString& commandLine);

    TfmMain& main_;
    ProgramArguments arguments_;   // as the first activation found them
    QStringList servers_;
    qsizetype server_ = 0;
    std::vector<deployment::Installation> installations_;
    std::size_t installation_ = 0;
    struct Logon {
        QString user;
        QString password;
        QString server;
    };
    Logon mainLogon_;   // the main session's logon before the first installation's
    bool keepOpen_ = false;        // a server's check failed
    bool closeAtEnd_ = false;      // the list ran to its end and the program may close
    int windowsRunningOn_ = 0;
    bool windowKeptOpen_ = false;  // a window that ran on stays open for the user
    Waiting waiting_ = Waiting::Nothing;
    bool finished_ = false;
};

} // namespace shell
