// What the worker of a worksheet does for one Execute: every call on the session, in order; the window only shows the outcome.
#pragma once

#include "access/OracleError.h"
#include "sqltools/PreparedStatement.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace dbaccess {
class Session;
}

namespace ui {
class RunBreak;
}

namespace sqltools {

class WorkSheetStatements;

// The session's input/output figures (V$SESS_IO).
struct IoFigures {
    qint64 blockGets = 0;
    qint64 consistentGets = 0;
    qint64 physicalReads = 0;
    qint64 blockChanges = 0;
    qint64 consistentChanges = 0;
};

struct StatementRequest {
    // Execute opens the statement; the navigator reopens the result as it stands (Refresh) or
    // narrowed by the conditions typed into it (query by example).
    enum class Open { Statement, Refresh, QueryByExample };
    Open open = Open::Statement;
    PreparedStatement statement;
    bool enableOutput = false;   // DBMS_Output is ticked: server output on with 100000
    bool statistics = false;     // statistics are read before and after
    int sid = -1;                // the session id of the statistics
    QString window;              // the window's caption, for the windows that wait for the session
};

struct StatementOutcome {
    // The statement itself; empty when it succeeded.
    std::optional<dbaccess::OracleError> error;
    quint32 rowsProcessed = 0;
    QDateTime dtOra;   // server time before a statement that is not a query

    // Statistics: the figures read, or the error of the first read that failed (then no more
    // are read).
    std::optional<IoFigures> before;
    std::optional<IoFigures> after;
    std::optional<dbaccess::OracleError> statisticsError;

    // The compile-error probe after a successful statement that is not an UPDATE: the
    // "line/position" and text lines of the first object with errors; probeFailed when the
    // probe could not read the dictionary.
    bool probed = false;
    QStringList compileErrors;
    bool probeFailed = false;

    QStringList output;          // server output lines of a statement that is not a query
    bool inTransaction = false;  // after a successful statement that is not a query

    // The statement and the probe found no error: the statistics after it were read.
    bool succeeded() const { return !error && compileErrors.isEmpty(); }
};

// Runs on a worker thread with the session reserved, so that no other window's call comes
// between the calls of one Execute.
class StatementRun {
public:
    StatementRun(WorkSheetStatements& statements, ui::RunBreak& control);

    // Opens the query (or DESC request) into quDynWork with its first rows; a query that
    // mentions ROWID keeps its changes as cached updates.
    StatementOutcome query(const StatementRequest& request);
    // Executes any other statement with quDynQuery, then probes for compile errors and reads
    // the server output.
    StatementOutcome execute(const StatementRequest& request);

    // The pieces, each one call on the session.
    static QDateTime serverTime(WorkSheetStatements& statements);
    static IoFigures readStatistics(WorkSheetStatements& statements, int sid);
    // Throws when the dictionary cannot be read.
    static QStringList listCompileErrors(WorkSheetStatements& statements, const QDateTime& since);
    static QStringList serverOutput(dbaccess::Session& session);

private:
    void statisticsBefore(const StatementRequest& request, StatementOutcome& outcome);
    void statisticsAfter(const StatementRequest& request, StatementOutcome& outcome);
    StatementOutcome finishQuery(const StatementRequest& request, StatementOutcome& outcome);

    WorkSheetStatements& statements_;
    ui::RunBreak& control_;
};

} // namespace sqltools
