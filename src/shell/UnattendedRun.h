// The unattended run: the command lines carried out once after the first logon, per server or per installation.
#pragma once

#include "deployment/Installation.h"
#include "platform/ProcessRunner.h"
#include "shell/CommandLine.h"
#include "workspace/DrivenWindow.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace workspace {
class Workspace;
}

namespace shell {

class RunWindow;

// Works on the program's shared state and asks the main window only for what `RunWindow` offers;
// created by the first activation, and kept by the main window. Windows of the run are shown modally, so the run itself is one call on the
// user-interface thread, unless a window runs on after its command (a validation, a refresh): the
// run then waits for it, without a loop of its own, before the next server's or installation's
// logon and before its end, and goes on from the window's report. An external program (the
// IMPORT loader) stops the list the same way: the run goes on from the program's end, which
// arrives as an event however long it takes, and the windows stay responsive meanwhile.
class UnattendedRun : public std::enable_shared_from_this<UnattendedRun> {
public:
    // `arguments` as the first activation found them.
    UnattendedRun(workspace::Workspace& main, RunWindow& window, ProgramArguments arguments);

    // The first activation's run: the installations in multi-installation mode, else every
    // server of "instance.txt" (or the current one). Errors that end the run are shown here;
    // the program then stays open.
    void run();
    // True once the run has ended, its windows that ran on included.
    bool finished() const { return finished_; }
    // A line's program runs and the list goes on from its end.
    bool waitingForProgram() const { return waiting_ == Waiting::Program; }

    // The ordinary run over the server list.
    void IzvediCeloSkripto();
    // The multi-installation run over ORVI_UTIL.ORVI_INSTALATIONS; the program stays open after it.
    void runInstallations();
    // The command lines for the installation that the main window's installation fields describe:
    // false when the arguments give none, else the list is ready for continueList.
    bool IzvediCeloSkriptoVecUserjev();

    // Stores the status and the current date and time in the installation's row and commits.
    void shraniMUStatus(int upor, const QString& status);
    // The output file name of COMPARE, SISTEM and IZVEDISQL: the folder of `name` (or "a:\"),
    // `prefix` and the organisation code; "DF" names end in "!.txt". Returns the folder.
    QString buildOutputFileName(QString& name, const QString& prefix);
    // Whether a script of the comma-separated `list` (whole items) has an executed statement.
    bool lastVersionExecuted(const QString& list);
    // Starts the program of `commandLine`; the list goes on from its end (importEnded). A program
    // that cannot be started ends the run.
    void zazeniInCakaj(const QString& commandLine);

    // The servers of "instance.txt" in the program folder; at most 20 are used.
    static constexpr int kMaxServers = 20;
    // The error file of a failed LASTVERSIONCHECK.
    static QString lastVersionErrorFile() { return QStringLiteral("c:\\prenos\\kalvendo.err"); }

private:
    // Waiting: the line started a program; the list goes on from its end.
    enum class ListEnd { Completed, Stopped, Waiting };
    // What the run waits for while windows that run on hold it: the next server's (or, in the
    // multi-installation run, the next installation's) logon, or the end; or the end of a program
    // that a line started.
    enum class Waiting { Nothing, NextServer, End, Program };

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
    // One server's logon and its list made ready; false when the arguments give no command at all.
    bool runServer();
    // The close permission of the server's list once its lines have run.
    void finishServer();
    // The lines of the current list from the current one on; false when a line started a program
    // (the list goes on from its end).
    bool continueList();
    // A program's end: its exit code decides the line, and the list, then the run, go on.
    void importEnded(const platform::ProcessRunner::Result& result);
    // The installations from the current one on; stops to wait before a logon that windows still
    // hold, as the servers do.
    void continueInstallations();
    // One installation's logon and its list made ready; its status and the fields it borrowed
    // follow in finishInstallation once the list has run.
    void runInstallation(const deployment::Installation& installation);
    void finishInstallation();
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

    workspace::Workspace& main_;
    RunWindow& window_;
    ProgramArguments arguments_;
    // The run's own events (a window's or a program's end) arrive only while the run exists.
    QObject events_;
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

    // The list under way: a program that a line starts stops it until the program's end.
    bool listOpen_ = false;
    bool listRuns_ = false;          // the arguments gave commands: the lines run
    QStringList lines_;
    qsizetype line_ = 0;
    ListState state_;
    bool multiInstallation_ = false;
    QString reportedLine_;           // the line under way, as the run reports it
    QString programLine_;            // the command line of the program under way
    std::unique_ptr<platform::ProcessRunner> program_;
    // The main window's fields that an installation borrows until its list has run.
    QString savedUser_;
    QString savedServer_;
    QString savedPassword_;
    bool savedAuto_ = false;
};

} // namespace shell
