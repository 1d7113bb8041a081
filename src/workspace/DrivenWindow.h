// The one interface through which the unattended run drives a task window by its command word.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace workspace {

class Workspace;

// What the run reads back once the window has done its part.
enum class DrivenResult {
    Done,       // the window did its work, or reported its failure to the user and closed
    KeepOpen,   // a failure the user must still see: the program stays open after the run
    Failed,     // the window reported its failure (to standard error in a run) and closed: the
                // run goes on and the program closes as after Done, but the run counts as failed
    LeftOpen,   // the work succeeded and the window stays for the user to read (the system check,
                // the log viewer): the program stays open with a display, but the run succeeded
    RunsOn,     // the window works on after run() returned (the validation of CHECK_TABLES, the
                // refresh of REFRESH) and holds back the program's close and the run's logoff
                // before its next server until it reports how its work ended through
                // DrivenCommand::ended
};

// One command line as the run hands it to a window. The run has already done its own part of
// the command before the window is asked:
//   SCRIPT      value1 script name, value2 folder; currentScript is set. In the
//               multi-installation run the window is asked only when the owner has no rows of
//               the script yet.
//   VERSION     value1 the version file with ".VER" appended, value2 owner, value3 object types
//               ("ALL" when none were given); VersionOK is False. When the window changes the
//               file it worked on, it writes it back to value1: after a matching check the run
//               renames that file to ".COP".
//   ERRORS      value1 the owner whose invalid objects are compiled (the connected user for an
//               empty value or "AUDIT"; an installation's owner in the multi-installation run).
//   GRANT       value1 owner, value2 grantee (an installation's group role in place of "ZDR").
//   COMPARE     value1 reference dump, value2 current dump, value3 the difference file name that
//               the run built; the report header lines are in meVhod.
//   CHECK_TABLES value1 owner, value2 table filter, value3 "CASCADE" or not, as written.
//   SISTEM      value1 the report file name the run built, value2 the name of its SHRANI copy.
//   IZVEDISQL   value1 the statement file, value2 the result file name the run built.
//   REFRESH     value1 the refresh definition file.
//   SHOWLOG     value1 the log kind.
struct DrivenCommand {
    QString word;   // upper case
    QString value1;
    QString value2;
    QString value3;
    // Inside the multi-installation run: a window that would wait for the user after a failure
    // closes instead (ERRORS), since the next installation follows.
    bool multiInstallation = false;
    // Set by the run for a window that answers RunsOn: the window calls it once, when its work
    // has ended (also when it is closed before), with Done, KeepOpen, Failed or LeftOpen as above.
    std::function<void(DrivenResult)> ended;
};

// The command's `ended` for a window that may learn of its end more than once (its work ends, and
// later the window goes): the first call is passed on, the others are dropped.
inline std::function<void(DrivenResult)> endedOnce(const DrivenCommand& command) {
    auto ended = std::make_shared<std::function<void(DrivenResult)>>(command.ended);
    return [ended](DrivenResult result) {
        if (!*ended)
            return;
        const auto call = std::move(*ended);
        *ended = nullptr;
        call(result);
    };
}

// A task window that can be driven unattended. Each area that builds such a window implements
// this beside it and registers it under its command word in the program's start-up (see
// DrivenWindows); the shell never includes the window itself.
//
// run() creates the window on `workspace`, sets its automatic-mode fields from `command` and shows
// it: modally, returning when the window has closed, or, for windows that run on after the list
// has moved on (CHECK_TABLES, REFRESH), without waiting. A window whose work goes on answers
// RunsOn, and the run then goes on with its list but neither closes the program nor logs off for
// the next server before the window has called `command.ended`; what it reports there decides the
// close as a result of run() would. A window that stays for the user after its work (REFRESH, whose
// uncommitted rows wait for Commit or Rollback) also holds back the program's close through
// Workspace::holdClose until the user closes it. The window shows its own errors and
// writes the shared flags as its own description says (the script executor sets
// pExecuteScriptNapaka after a stop on error, which the run also reads; the version check sets
// VersionOK). An OracleError that escapes ends the run with its message, and the program stays
// open.
class DrivenWindow {
public:
    virtual ~DrivenWindow() = default;
    virtual DrivenResult run(Workspace& workspace, DrivenCommand& command) = 0;
};

} // namespace workspace
