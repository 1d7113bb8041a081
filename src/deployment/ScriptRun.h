// Execute All of the script window without the window: the rows to run, each statement with its status committed, stop on error, Stop, and what the run's end means.
#pragma once

#include "access/OracleError.h"
#include "deployment/ScriptExecutor.h"
#include "deployment/ScriptRow.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <optional>

namespace dbaccess {
class DataSet;
class Session;
}

namespace deployment {

class ScriptLoader;

// What the run takes from the window's header and check boxes.
struct ScriptRunSettings {
    QString script;            // the listed script
    QString napaka = QStringLiteral("A");   // the error filter, "A" for none
    QString filter = QStringLiteral("A");   // the text filter, "A" for none
    QString owner;             // the installation's rows only (multi-installation mode), else empty
    QString listOwner;         // the list shows this user's rows only (several installations on the server)
    bool stopOnError = true;
    // The worker mode: the statement alone, no retries, as a thread of its own would run it.
    bool workerMode = false;
    bool scriptDateOwner = false;   // the table has SCRIPT_OWNER and SCRIPT_DATE
};

// How far the run has got; the window shows it now and then, never after every statement.
struct ScriptRunProgress {
    qint64 toExecute = -1;   // the rows the run found to execute, once counted
    int current = 0;         // the rows started so far
    int row = -1;            // the list position of the row under way
    qint64 counter = 0;      // its SCRIPT_COUNTER
    int errors = 0;
    QString statement;       // its statement
    quint64 step = 0;        // changes whenever anything above changes
};

enum class ScriptRunEnd {
    Completed,      // every row ran, whatever their outcomes
    Stopped,        // Stop ended the run between two statements
    StoppedOnError, // a statement failed with Break on error set
    Failed,         // the rows could not be read, or a status could not be written
};

struct ScriptRunResult {
    ScriptRunEnd end = ScriptRunEnd::Completed;
    int executed = 0;          // the rows run
    int errors = 0;            // the rows that failed
    bool allSucceeded = true;  // no row failed
    // Rows left "E" or "N" after the run (read only for a run that did not stop on a failure).
    bool unfinished = false;
    // The last row run, its statement and outcome.
    int lastRow = -1;
    qint64 lastCounter = 0;
    QString lastStatement;
    std::optional<RowOutcome> lastOutcome;
    // Why the run failed (ScriptRunEnd::Failed), or why its closing commit failed.
    std::optional<dbaccess::OracleError> failure;
    std::optional<dbaccess::OracleError> commitFailure;

    // The run leaves the script not done: a failure, a stop, or rows still "E" or "N".
    bool scriptFailed() const;
    // The box the window shows at the end of a run that did not stop on an error.
    enum class EndMessage { None, Failed, NoStatements, Succeeded };
    EndMessage endMessage(bool automatic) const;
    // What a stop on an error says: the line for standard error, with the server's reason (or
    // `errorText` when it gave none), the statement's counter and the statement; and the box's
    // text, which names the statement only.
    QString stopReport(const QString& errorText) const;
    QString stopMessage(const QString& errorText) const;
    // The most of a statement that boxes and the progress pane show; the whole text stays in the
    // table and in the statement memo.
    static constexpr qsizetype kPreviewLength = 4000;
    static QString preview(const QString& statement);
};

// Execute Current's outcome: the statement's, and whether its record and the commit went through.
struct CurrentRowResult {
    // The edited statement could not go into its row: nothing ran, and the memo keeps the edit.
    std::optional<dbaccess::OracleError> saveFailure;
    RowOutcome outcome;
    std::optional<dbaccess::OracleError> writeFailure;    // the status could not be written; nothing was committed
    std::optional<dbaccess::OracleError> commitFailure;
};

// One run of the listed rows. execute() is made on one worker for the whole run, with the
// session reserved; progress(), stop() and the result are read from the window thread.
class ScriptRun {
public:
    ScriptRun(ScriptExecutor& executor, ScriptLoader& loader, dbaccess::DataSet& list, ScriptRunSettings settings);

    // Counts the rows to execute, opens the list with every row fetched, runs the rows in
    // order and commits. Each row's status and error go into its list record, which commits
    // them together with the statement's own changes.
    void execute();

    // The next row does not start; the one under way ends as it ends.
    void stop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    ScriptRunProgress progress() const;
    // Valid once execute() has returned.
    const ScriptRunResult& result() const { return result_; }

    // One statement as Execute Current and Execute All run it: a directive or "#PL/SQL#" file
    // settled, anything else run directly (with the retries) or as the worker mode runs it.
    static RowOutcome runStatement(ScriptExecutor& executor, const QString& statement, bool workerMode);

    // Execute Current on a worker that holds the session: an edited statement into list row
    // `row` first (none when negative), so that the row keeps what was run; the statement, its
    // status and error into the row, and the commit that keeps them together.
    static CurrentRowResult executeCurrent(ScriptExecutor& executor, dbaccess::DataSet& list, int row,
                                           const QString& statement, bool workerMode, bool edited = false);

    // A list row as the run and the window read it.
    static ScriptRow rowAt(const dbaccess::DataSet& list, int row);
    // The statement list's query and variables for rows of `stat` ("A": all) of the settings'
    // script through their filters; nothing is read yet.
    static void setUpList(dbaccess::DataSet& list, const ScriptRunSettings& settings, const QString& stat, bool allRows);

private:
    qint64 countRows();
    void runRows();
    void started(int row, const ScriptRow& values, const QString& statement);

    ScriptExecutor& executor_;
    ScriptLoader& loader_;
    dbaccess::DataSet& list_;
    ScriptRunSettings settings_;
    std::atomic<bool> stopRequested_{false};
    mutable std::mutex mutex_;
    ScriptRunProgress progress_;
    ScriptRunResult result_;
};

} // namespace deployment
