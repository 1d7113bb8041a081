// Execute All of the script window without the window: the rows to run, each statement with its status committed, stop on error, Stop, and what the run's end means.
#include "deployment/ScriptRun.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "access/Session.h"
#include "deployment/ScriptLoader.h"
#include "deployment/ScriptListEdits.h"
#include "deployment/ScriptQueries.h"

namespace deployment {

bool ScriptRunResult::scriptFailed() const {
    if (end == ScriptRunEnd::StoppedOnError || end == ScriptRunEnd::Failed)
        return true;
    // Rows left "E" or "N" (an earlier stop, this run's failures or Stop) leave the script
    // unfinished, however this run's own statements went.
    return !allSucceeded || end == ScriptRunEnd::Stopped || unfinished;
}

QString ScriptRunResult::preview(const QString& statement) {
    if (statement.size() <= kPreviewLength)
        return statement;
    return statement.left(kPreviewLength) + QStringLiteral("\n... (%1)").arg(statement.size());
}

QString ScriptRunResult::stopReport(const QString& errorText) const {
    const QString error = lastOutcome ? lastOutcome->error.trimmed() : QString();
    return QStringLiteral("%1 at statement %2: %3")
        .arg(error.isEmpty() ? errorText : error)
        .arg(lastCounter)
        .arg(preview(lastStatement));
}

QString ScriptRunResult::stopMessage(const QString& errorText) const {
    return errorText + QStringLiteral(":\n\n") + preview(lastStatement);
}

ScriptRunResult::EndMessage ScriptRunResult::endMessage(bool automatic) const {
    if (end == ScriptRunEnd::StoppedOnError || end == ScriptRunEnd::Failed)
        return EndMessage::None;   // the stop or the failure has said it already
    // The success box claims a complete run: something ran, nothing failed and Stop did not end it.
    if (!allSucceeded)
        return EndMessage::Failed;
    if (automatic)
        return EndMessage::None;
    if (executed == 0)
        return EndMessage::NoStatements;
    return end == ScriptRunEnd::Stopped ? EndMessage::None : EndMessage::Succeeded;
}

ScriptRun::ScriptRun(ScriptExecutor& executor, ScriptLoader& loader, dbaccess::DataSet& list, ScriptRunSettings settings)
    : executor_(executor), loader_(loader), list_(list), settings_(std::move(settings)) {}

void ScriptRun::setUpList(dbaccess::DataSet& list, const ScriptRunSettings& settings, const QString& stat, bool allRows) {
    list.close();
    const bool ownerRestricted = !settings.listOwner.isEmpty();
    list.setSqlText(queries::skripte(ownerRestricted));
    list.deleteVariables();
    if (ownerRestricted) {
        list.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
        list.setVariable(QStringLiteral("lastnik"), settings.listOwner);
    }
    for (const char* name : {"skripta", "stat", "napaka", "filter"})
        list.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    list.setVariable(QStringLiteral("skripta"), settings.script);
    list.setVariable(QStringLiteral("stat"), stat);
    list.setVariable(QStringLiteral("napaka"), settings.napaka);
    list.setVariable(QStringLiteral("filter"), settings.filter);
    // A run takes every row it will execute up front; the list fetches as the user scrolls.
    list.setQueryAllRecords(allRows);
}

ScriptRow ScriptRun::rowAt(const dbaccess::DataSet& list, int row) {
    const auto text = [&list, row](const char* name) {
        const int index = list.fieldIndex(QString::fromLatin1(name));
        return index < 0 ? QString() : list.field(row, index).asString();
    };
    ScriptRow r;
    r.name = text("SCRIPT_NAME");
    r.counter = list.field(row, list.fieldIndex(QStringLiteral("SCRIPT_COUNTER"))).asInteger();
    r.stat = text("SCRIPT_STAT");
    r.cont = list.field(row, list.fieldIndex(QStringLiteral("SCRIPT_CONT"))).asMemo();
    r.err = text("SCRIPT_ERR");
    r.owner = text("SCRIPT_OWNER");
    r.rowid = list.field(row, list.fieldIndex(QStringLiteral("ROWID"))).asRowid();
    return r;
}

ScriptRunProgress ScriptRun::progress() const {
    std::lock_guard guard(mutex_);
    return progress_;
}

RowOutcome ScriptRun::runStatement(ScriptExecutor& executor, const QString& statement, bool workerMode) {
    const PreparedStatement prepared = executor.prepare(statement);
    if (prepared.settled)
        return prepared.outcome;
    if (!workerMode)
        return executor.runDirect(prepared.sql);
    dbaccess::Session& session = executor.quDyn.session();
    std::optional<dbaccess::OracleError> error;
    try {
        dbaccess::Query statementQuery(session);
        statementQuery.setSqlText(prepared.sql);
        statementQuery.execute();
    } catch (const dbaccess::OracleError& e) {
        error = e;
    }
    RowOutcome outcome = ScriptExecutor::afterWorker(prepared.sql, error);
    if (!error) {
        const QString compileError = ScriptExecutor::firstCompileError(session, prepared.sql);
        if (!compileError.isEmpty())
            outcome.error = compileError;
    }
    return outcome;
}

CurrentRowResult ScriptRun::executeCurrent(ScriptExecutor& executor, dbaccess::DataSet& list, int row,
                                           const QString& statement, bool workerMode, bool edited) {
    CurrentRowResult result;
    if (row >= 0 && edited) {
        try {
            ScriptListEdits::writeStatement(list, row, statement);
        } catch (const dbaccess::OracleError& error) {
            result.saveFailure = error;
            return result;
        }
    }
    if (row >= 0) {
        try {
            result.outcome = runStatement(executor, statement, workerMode);
        } catch (const dbaccess::OracleError& error) {
            result.outcome = RowOutcome{QStringLiteral("E"), error.message(), false, error};
        }
        try {
            ScriptExecutor::writeBack(list, row, result.outcome);
        } catch (const dbaccess::OracleError& error) {
            // The statement's changes stay uncommitted: the table would not say it ran.
            result.writeFailure = error;
            return result;
        }
    } else {
        // Without a current row there is nothing to run, which counts as a success.
        result.outcome = RowOutcome{QStringLiteral("X"), QString(), true, std::nullopt};
    }
    try {
        list.session().commit();
    } catch (const dbaccess::OracleError& error) {
        result.commitFailure = error;
    }
    return result;
}

qint64 ScriptRun::countRows() {
    dbaccess::Query count(list_.session());
    count.setSql(queries::stevecUkazov());
    for (const char* name : {"skripta", "stat", "napaka", "filter"})
        count.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    count.setVariable(QStringLiteral("skripta"), settings_.script);
    count.setVariable(QStringLiteral("stat"), QStringLiteral("N"));
    count.setVariable(QStringLiteral("napaka"), settings_.napaka);
    count.setVariable(QStringLiteral("filter"), settings_.filter);
    count.execute();
    return count.field(QStringLiteral("STEVEC")).asInteger();
}

void ScriptRun::started(int row, const ScriptRow& values, const QString& statement) {
    std::lock_guard guard(mutex_);
    progress_.row = row;
    progress_.counter = values.counter;
    progress_.statement = statement;
    ++progress_.current;
    ++progress_.step;
}

void ScriptRun::execute() {
    result_ = ScriptRunResult{};
    try {
        const qint64 toExecute = countRows();
        {
            std::lock_guard guard(mutex_);
            progress_.toExecute = toExecute;
            ++progress_.step;
        }
        setUpList(list_, settings_, QStringLiteral("N"), true);
        list_.open();
    } catch (const dbaccess::OracleError& error) {
        // Without its rows the script did not get through: the run ends as a stop.
        result_.end = ScriptRunEnd::Failed;
        result_.failure = error;
        return;
    }
    runRows();
    if (result_.end != ScriptRunEnd::Completed && result_.end != ScriptRunEnd::Stopped)
        return;
    try {
        list_.session().commit();
    } catch (const dbaccess::OracleError& error) {
        result_.commitFailure = error;
    }
    if (settings_.script.trimmed().isEmpty())
        return;
    try {
        result_.unfinished = loader_.statuses(settings_.script.trimmed(), settings_.owner).unfinished();
    } catch (const dbaccess::OracleError&) {
        // Without the counts the run cannot claim the script is complete.
        result_.unfinished = true;
    }
}

void ScriptRun::runRows() {
    for (int row = 0; row < list_.recordCount(); ++row) {
        if (stopRequested_) {
            result_.end = ScriptRunEnd::Stopped;
            return;
        }
        const ScriptRow values = rowAt(list_, row);
        // The whole text where the list's may be cut short; the rows run as stored.
        const QString statement = executor_.longText(values, settings_.scriptDateOwner);
        started(row, values, statement);
        ++result_.executed;
        const RowOutcome outcome = runStatement(executor_, statement, settings_.workerMode);
        result_.lastRow = row;
        result_.lastCounter = values.counter;
        result_.lastStatement = statement;
        result_.lastOutcome = outcome;
        try {
            ScriptExecutor::writeBack(list_, row, outcome);
        } catch (const dbaccess::OracleError& error) {
            // The table no longer says how far the script got: the run ends as a failure.
            result_.end = ScriptRunEnd::Failed;
            result_.failure = error;
            return;
        }
        if (outcome.result)
            continue;
        ++result_.errors;
        {
            std::lock_guard guard(mutex_);
            progress_.errors = result_.errors;
            ++progress_.step;
        }
        if (settings_.stopOnError) {
            result_.end = ScriptRunEnd::StoppedOnError;
            return;
        }
        result_.allSucceeded = false;
    }
    // Stop pressed during the last statement still ends the run as a stop.
    if (stopRequested_)
        result_.end = ScriptRunEnd::Stopped;
}

} // namespace deployment
