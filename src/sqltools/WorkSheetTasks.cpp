// The worksheet's database work apart from Execute: its opening reads, the stored history and the plan.
#include "sqltools/WorkSheetTasks.h"

#include "access/Query.h"
#include "access/Session.h"
#include "sqltools/WorkSheetQueries.h"
#include "sqltools/WorkSheetStatements.h"

namespace sqltools {

namespace {

// The client-side DBMS_OUTPUT buffer given to the session, separate from the 200000 of the
// server-side block.
constexpr int kOutputBuffer = 100000;

// The user's rows in slot order; the first is the pointer row.
std::vector<HistoryRow> readHistory(dbaccess::DataSet& quTmp, const QString& owner) {
    // quTmp is shared with the plan, so it is closed, given this SQL and stripped of other
    // variables before each read.
    quTmp.close();
    quTmp.setSql(queries::historyOfOwner());
    quTmp.deleteVariables();
    quTmp.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
    quTmp.setVariable(QStringLiteral("lastnik"), owner);
    quTmp.open();
    std::vector<HistoryRow> rows;
    // The isEmpty test covers a user with no rows before eof and next are used.
    for (; !quTmp.isEmpty() && !quTmp.eof(); quTmp.next())
        rows.push_back({static_cast<int>(quTmp.field(QStringLiteral("HIST_ZPST")).asInteger()),
                        quTmp.field(QStringLiteral("HIST_UKAZ")).asString()});
    quTmp.close();
    return rows;
}

// Runs one statement of the plan through the spare data set.
void runPlanStatement(dbaccess::DataSet& dataSet, const QString& statement) {
    // A plan statement returns no rows, so opening runs it and closing follows at once; variables
    // are deleted so none is left from an earlier use.
    dataSet.close();
    dataSet.deleteVariables();
    dataSet.setSqlText(statement);
    dataSet.open();
    dataSet.close();
}

} // namespace

// A read error sets failed and returns nothing; a user with no rows gets an empty default load.
// Otherwise the first row is the pointer and the rest are the commands. A pointer that does not
// parse is rebuilt from the commands and written back only to the connected user's own ring and
// only outside an open transaction, so the commit takes none of the user's pending work.
WorkSheetTasks::HistoryLoad WorkSheetTasks::loadHistory(WorkSheetStatements& statements, const QString& owner) {
    HistoryLoad load;
    dbaccess::DataSet& quTmp = statements.quTmp;
    std::vector<HistoryRow> rows;
    try {
        rows = readHistory(quTmp, owner);
    } catch (const dbaccess::OracleError&) {
        load.failed = true;
        return load;
    }
    if (rows.empty())
        return load;
    // Slot 0 is skipped, relying on readHistory returning rows in slot order.
    load.commands.assign(rows.begin() + 1, rows.end());
    if (const std::optional<int> pointer = HistoryRing::pointer(rows.front().text)) {
        load.pointer = *pointer;
        return load;
    }
    const int repaired = HistoryRing::repairedPointer(load.commands);
    load.pointer = repaired;
    dbaccess::Session& session = statements.session();
    try {
        if (owner == session.logonUsername().toUpper() && !session.inTransaction()) {
            quTmp.setSql(queries::repairHistoryPointer());
            quTmp.deleteVariables();
            quTmp.declareVariable(QStringLiteral("kazalec"), dbaccess::VariableType::String);
            // A repaired pointer of 0 is stored as empty text.
            quTmp.setVariable(QStringLiteral("kazalec"), repaired == 0 ? QString() : QString::number(repaired));
            quTmp.open();
            quTmp.close();
            session.commit();
        }
    } catch (const dbaccess::OracleError&) {
        // The ring is loaded from the mended pointer all the same.
    }
    return load;
}

// -1 when the session row is not found or the read fails.
int WorkSheetTasks::sessionId(WorkSheetStatements& statements) {
    try {
        dbaccess::DataSet& quSid = statements.quSid;
        quSid.close();
        quSid.open();
        const int sid = quSid.isEmpty() ? -1 : static_cast<int>(quSid.field(QStringLiteral("SID")).asInteger());
        quSid.close();
        return sid;
    } catch (const dbaccess::OracleError&) {
        return -1;
    }
}

// Order: history, then DBMS_OUTPUT enabled on the server, then the session's own output buffer,
// then the session id.
WorkSheetTasks::Opening WorkSheetTasks::open(WorkSheetStatements& statements, const QString& owner) {
    Opening opening;
    opening.history = loadHistory(statements, owner);
    try {
        dbaccess::Query block(statements.session());
        block.setSqlText(queries::enableServerOutput());
        block.execute();
    } catch (const dbaccess::OracleError&) {
        // A server without DBMS_OUTPUT runs statements all the same.
    }
    // Runs whether or not the server block above succeeded.
    setServerOutput(statements, true);
    opening.sid = sessionId(statements);
    return opening;
}

void WorkSheetTasks::setServerOutput(WorkSheetStatements& statements, bool on) {
    try {
        if (on)
            statements.session().enableServerOutput(kOutputBuffer);
        else
            statements.session().disableServerOutput();
    } catch (const dbaccess::OracleError&) {
        // A session that is not connected takes the setting at its next Execute.
    }
}

void WorkSheetTasks::openHistoryPage(WorkSheetStatements& statements, const QString& owner) {
    dbaccess::DataSet& quHistory = statements.quHistory;
    quHistory.close();
    quHistory.setVariable(QStringLiteral("lastnik"), owner);
    quHistory.open();
    // Every page row is fetched and the set rewound to its first row.
    quHistory.fetchAll();
    quHistory.first();
}

// Returns false during an open transaction, since the block and the session commit would also
// commit the user's pending work. Errors of execute pass to the caller.
bool WorkSheetTasks::saveToHistory(WorkSheetStatements& statements, const QString& text) {
    if (statements.session().inTransaction())
        return false;
    dbaccess::Query& quPutInHistory = statements.quPutInHistory;
    quPutInHistory.setVariable(QStringLiteral("niz"), text);
    quPutInHistory.execute();
    statements.session().commit();
    return true;
}

// Neither this nor deleteFromHistory commits; the change stays in the session's open transaction.
void WorkSheetTasks::updateHistory(WorkSheetStatements& statements, qint64 slot, const QString& text) {
    dbaccess::Query& quUpdateHist = statements.quUpdateHist;
    quUpdateHist.setVariable(QStringLiteral("zapst"), slot);
    quUpdateHist.setVariable(QStringLiteral("ukaz"), text);
    quUpdateHist.execute();
}

void WorkSheetTasks::deleteFromHistory(WorkSheetStatements& statements, qint64 slot) {
    dbaccess::Query& quDeleteHistory = statements.quDeleteHistory;
    quDeleteHistory.setVariable(QStringLiteral("zapUkaz"), slot);
    quDeleteHistory.execute();
}

// Refused during an open transaction, since the truncate and the final commit would end it.
WorkSheetTasks::Plan WorkSheetTasks::explain(WorkSheetStatements& statements, const QStringList& editorLines) {
    Plan plan;
    if (statements.session().inTransaction()) {
        plan.refusedInTransaction = true;
        return plan;
    }
    dbaccess::DataSet& quTmp = statements.quTmp;
    // Line by line, each after one blank: a "--" comment ends with its line, not the statement.
    QStringList lines = editorLines;
    for (QString& line : lines)
        line.prepend(u' ');
    // The prefix ends in a blank and each line starts with one, so "select 1" becomes "EXPLAIN
    // PLAN INTO ... FOR  select 1".
    const QString explain = queries::explainPlanFor() + lines.join(u'\n');
    dbaccess::DataSet& quExplain = statements.quExplain;
    quExplain.close();
    // The truncate runs first; the first failure records that statement's text and returns with
    // quExplain still closed.
    for (const QString& statement : {queries::truncatePlanTable(), explain}) {
        try {
            runPlanStatement(quTmp, statement);
        } catch (const dbaccess::OracleError&) {
            plan.failedStatement = statement;
            return plan;
        }
    }
    try {
        quExplain.open();
        for (; !quExplain.isEmpty() && !quExplain.eof(); quExplain.next())
            plan.lines << quExplain.field(QStringLiteral("ZAPOREDJE")).asString();
        quExplain.close();
        statements.session().commit();
    } catch (const dbaccess::OracleError& error) {
        // A read error is kept with the lines read before it, and the commit is skipped.
        plan.error = error;
    }
    return plan;
}

} // namespace sqltools
