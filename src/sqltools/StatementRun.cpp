// What the worker of a worksheet does for one Execute: every call on the session, in order; the window only shows the outcome.
#include "sqltools/StatementRun.h"

#include "access/Session.h"
#include "sqltools/WorkSheetStatements.h"
#include "ui/RunBreak.h"

namespace sqltools {

namespace {

// The buffer size handed to enableServerOutput whenever a request asks for server output.
constexpr int kOutputBuffer = 100000;

// Holds the session for one run and lets the window break it meanwhile.
class Holding {
public:
    // The reservation is taken before begin(). Members are destroyed after the destructor body
    // runs, so end() runs while the reservation is still held.
    Holding(dbaccess::Session& session, ui::RunBreak& control, const QString& window)
        : reservation_(session.reserve(window)), control_(control) {
        control_.begin();
    }
    ~Holding() { control_.end(); }

private:
    dbaccess::Session::Reservation reservation_;
    ui::RunBreak& control_;
};

// Does nothing when output was not asked for. A failure to switch output on is swallowed.
void enableOutput(dbaccess::Session& session, bool on) {
    if (!on)
        return;
    try {
        session.enableServerOutput(kOutputBuffer);
    } catch (const dbaccess::OracleError&) {
        // Without server output the statement still runs.
    }
}

} // namespace

StatementRun::StatementRun(WorkSheetStatements& statements, ui::RunBreak& control)
    : statements_(statements), control_(control) {}

// Opens, reads CAS and closes again, so the next call reopens the statement and reads a fresh
// time.
QDateTime StatementRun::serverTime(WorkSheetStatements& statements) {
    dbaccess::DataSet& quGetTime = statements.quGetTime;
    quGetTime.open();
    const QDateTime time = quGetTime.field(QStringLiteral("CAS")).asDateTime();
    quGetTime.close();
    return time;
}

IoFigures StatementRun::readStatistics(WorkSheetStatements& statements, int sid) {
    dbaccess::DataSet& quSesStat = statements.quSesStat;
    // The data set is closed first so the new sid takes effect when it opens. All five counters
    // come from the single row read.
    quSesStat.close();
    quSesStat.setVariable(QStringLiteral("sid"), sid);
    quSesStat.open();
    IoFigures figures;
    figures.blockGets = quSesStat.field(QStringLiteral("BLOCK_GETS")).asInteger();
    figures.consistentGets = quSesStat.field(QStringLiteral("CONSISTENT_GETS")).asInteger();
    figures.physicalReads = quSesStat.field(QStringLiteral("PHYSICAL_READS")).asInteger();
    figures.blockChanges = quSesStat.field(QStringLiteral("BLOCK_CHANGES")).asInteger();
    figures.consistentChanges = quSesStat.field(QStringLiteral("CONSISTENT_CHANGES")).asInteger();
    quSesStat.close();
    return figures;
}

// The variables are deleted and trenCas is declared again on each call, then set to the time taken
// before the statement.
QStringList StatementRun::listCompileErrors(WorkSheetStatements& statements, const QDateTime& since) {
    dbaccess::DataSet& quError = statements.quError;
    quError.close();
    quError.deleteVariables();
    quError.declareVariable(QStringLiteral("trenCas"), dbaccess::VariableType::Date);
    quError.setVariable(QStringLiteral("trenCas"), since);
    quError.open();
    QStringList lines;
    const QString object = quError.isEmpty() ? QString() : quError.field(QStringLiteral("OBJECT")).asString();
    for (; !quError.isEmpty() && !quError.eof(); quError.next()) {
        if (quError.field(QStringLiteral("OBJECT")).asString() != object)
            break;
        lines << quError.field(QStringLiteral("LINE")).asString() + u'/' + quError.field(QStringLiteral("POSITION")).asString()
              << quError.field(QStringLiteral("TEXT")).asString();
    }
    quError.close();
    return lines;
}

// Reads server output lines until getLine reports a status other than 0. When an error ends the
// read, the lines already read are kept.
QStringList StatementRun::serverOutput(dbaccess::Session& session) {
    QStringList lines;
    try {
        for (;;) {
            QString line;
            int status = 1;
            session.getLine(line, status);
            if (status != 0)
                break;
            lines << line;
        }
    } catch (const dbaccess::OracleError&) {
        // What was read so far is shown.
    }
    return lines;
}

void StatementRun::statisticsBefore(const StatementRequest& request, StatementOutcome& outcome) {
    // Nothing is read unless statistics were asked for. A failed read is kept in statisticsError
    // instead of failing the statement.
    if (!request.statistics)
        return;
    try {
        outcome.before = readStatistics(statements_, request.sid);
    } catch (const dbaccess::OracleError& error) {
        outcome.statisticsError = error;
    }
}

void StatementRun::statisticsAfter(const StatementRequest& request, StatementOutcome& outcome) {
    // The after-figures are skipped when statistics are off, when an earlier read failed (so at
    // most one statistics error is kept), when the statement or the probe found an error, or when
    // a break was requested.
    if (!request.statistics || outcome.statisticsError || !outcome.succeeded() || control_.requested())
        return;
    try {
        outcome.after = readStatistics(statements_, request.sid);
    } catch (const dbaccess::OracleError& error) {
        outcome.statisticsError = error;
    }
}

StatementOutcome StatementRun::query(const StatementRequest& request) {
    StatementOutcome outcome;
    dbaccess::DataSet& quDynWork = statements_.quDynWork;
    // `holding` lives until the method returns, so the session stays reserved through
    // finishQuery's statistics read as well.
    Holding holding(statements_.session(), control_, request.window);
    try {
        control_.check();
        enableOutput(statements_.session(), request.enableOutput);
        statisticsBefore(request, outcome);
        control_.check();
        // Refresh and query by example reuse the statement already set in quDynWork, skipping the
        // rebuild below.
        if (request.open == StatementRequest::Open::Refresh) {
            quDynWork.refresh();
            return finishQuery(request, outcome);
        }
        if (request.open == StatementRequest::Open::QueryByExample) {
            quDynWork.executeQueryByExample();
            return finishQuery(request, outcome);
        }
        // The data set is closed and cached updates are switched off before the SQL text and
        // variables are replaced. Cached updates are switched on again only for an editable
        // statement.
        quDynWork.close();
        quDynWork.setCachedUpdates(false);
        quDynWork.setSqlText(request.statement.text);
        quDynWork.deleteVariables();
        // A DESC request always binds tabela, and binds owner only when one was given.
        if (request.statement.desc) {
            quDynWork.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);
            quDynWork.setVariable(QStringLiteral("tabela"), request.statement.descTable);
            if (!request.statement.descOwner.isEmpty()) {
                quDynWork.declareVariable(QStringLiteral("owner"), dbaccess::VariableType::String);
                quDynWork.setVariable(QStringLiteral("owner"), request.statement.descOwner);
            }
        }
        quDynWork.setCachedUpdates(request.statement.editable());
        quDynWork.open();
    } catch (const dbaccess::OracleError& error) {
        // The error is recorded, and finishQuery still runs. statisticsAfter then skips its read
        // because succeeded() is false.
        outcome.error = error;
    }
    return finishQuery(request, outcome);
}

StatementOutcome StatementRun::finishQuery(const StatementRequest& request, StatementOutcome& outcome) {
    statisticsAfter(request, outcome);
    return outcome;
}

StatementOutcome StatementRun::execute(const StatementRequest& request) {
    StatementOutcome outcome;
    dbaccess::Session& session = statements_.session();
    // The order is: output on, statistics before, server time, break check, then the statement
    // itself.
    Holding holding(session, control_, request.window);
    try {
        control_.check();
        enableOutput(session, request.enableOutput);
        statisticsBefore(request, outcome);
        // The server time is taken before the statement runs, so listCompileErrors finds the
        // errors recorded from that moment on.
        outcome.dtOra = serverTime(statements_);
        control_.check();
        dbaccess::Query& quDynQuery = statements_.quDynQuery;
        quDynQuery.setSqlText(request.statement.text);
        quDynQuery.deleteVariables();
        quDynQuery.execute();
        outcome.rowsProcessed = static_cast<quint32>(quDynQuery.rowsProcessed());
        quDynQuery.close();
    } catch (const dbaccess::OracleError& error) {
        outcome.error = error;
    }
    if (!outcome.error) {
        // The probe is skipped for lUpdate statements and after a break request. A probe failure
        // counts as probeFailed only when no break was requested.
        if (!request.statement.lUpdate && !control_.requested()) {
            outcome.probed = true;
            try {
                outcome.compileErrors = listCompileErrors(statements_, outcome.dtOra);
            } catch (const dbaccess::OracleError&) {
                outcome.probeFailed = !control_.requested();
            }
        }
        try {
            // If the transaction state cannot be read, it is reported as not in a transaction.
            outcome.inTransaction = session.inTransaction();
        } catch (const dbaccess::OracleError&) {
            outcome.inTransaction = false;
        }
    }
    // Server output is read even after an error, so output produced before the failure is still
    // shown.
    outcome.output = serverOutput(session);
    // This runs after the probe, so compile errors found by the probe also suppress the
    // after-figures.
    statisticsAfter(request, outcome);
    return outcome;
}

} // namespace sqltools
