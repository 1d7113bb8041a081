// The unattended run: the command lines carried out once after the first logon, per server or per installation.
#pragma once

#include "shell/CommandLine.h"
#include "workspace/DrivenWindow.h"

#include <QString>
#include <QStringList>

namespace shell {

class TfmMain;

// Works on the main window's shared state; created by the first activation and gone after it.
// Windows of the run are shown modally, so the run itself is one call on the user-interface thread.
class UnattendedRun {
public:
    explicit UnattendedRun(TfmMain& main);

    // The first activation's run: the installations in multi-installation mode, else every
    // server of "instance.txt" (or the current one). Errors that end the run are shown here;
    // the program then stays open.
    void run();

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

    // How one server's or one installation's list stands; decides the close.
    struct ListState {
        bool closePermission = false;
        bool loadFailure = false;
    };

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
};

} // namespace shell
