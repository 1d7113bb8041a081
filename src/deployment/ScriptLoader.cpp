// Loads a parsed script into ORVI_UTIL.ORVI_EXS on the main session: conditions at load, then every row in one transaction.
#include "deployment/ScriptLoader.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "deployment/ScriptParser.h"
#include "deployment/ScriptQueries.h"
#include "platform/TextFile.h"
#include "workspace/TextRules.h"

#include <vector>

namespace deployment {

// The three statements and the kept reference all use the caller's session, so inserts, conditions
// and counts share its transaction; the session must outlive the loader.
ScriptLoader::ScriptLoader(dbaccess::Session& session)
    : quInsEXS(session), quDyn(session), quCount(session), session_(session) {}

bool ScriptLoader::hasOptionalColumns(dbaccess::Session& session) {
    dbaccess::DataSet quScriptDateOwner(session);
    quScriptDateOwner.setSql(queries::scriptDateOwner());
    quScriptDateOwner.open();
    // STEVEC is the count the scriptDateOwner query returns; only exactly 2 answers true.
    return quScriptDateOwner.field(QStringLiteral("STEVEC")).asInteger() == 2;
}

ScriptLoader::PutResult ScriptLoader::put(const QString& scriptName, const QString& owner, const QStringList& lines,
                                          const LoadOptions& options) {
    PutResult result;
    // Any stored row of the name, whatever its status, skips the load; result.load then stays
    // default, with 0 stored and no failure.
    result.alreadyStored = countRows(scriptName, owner);
    if (result.alreadyStored == 0)
        result.load = load(lines, options);
    return result;
}

qint64 ScriptLoader::countRows(const QString& scriptName, const QString& owner) {
    // The SQL text depends on whether an owner is given, so the query is closed and its variables
    // redeclared on every call; "upor" exists only in the owner form.
    quCount.close();
    quCount.setSql(queries::count(!owner.isEmpty()));
    quCount.deleteVariables();
    quCount.declareVariable(QStringLiteral("skripta"), dbaccess::VariableType::String);
    quCount.setVariable(QStringLiteral("skripta"), scriptName);
    if (!owner.isEmpty()) {
        quCount.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        quCount.setVariable(QStringLiteral("upor"), owner);
    }
    quCount.open();
    const qint64 rows = quCount.field(QStringLiteral("STEVILO")).asInteger();
    quCount.close();
    return rows;
}

QString unfinishedScriptMessage(const QString& language, const QString& script, const ScriptStatuses& statuses) {
    const QString text = language == QStringLiteral("SLO")
        ? QStringLiteral("SKRIPTA %1 NI DOKONČANA: %2 NEIZVRŠENIH, %3 Z NAPAKAMI")
        : QStringLiteral("SCRIPT %1 IS NOT COMPLETE: %2 NOT EXECUTED, %3 WITH ERRORS");
    // Any language other than "SLO" gets the English text.
    return text.arg(script).arg(statuses.notExecuted).arg(statuses.errors);
}

ScriptStatuses ScriptLoader::statuses(const QString& scriptName, const QString& owner) {
    dbaccess::DataSet counts(session_);
    counts.setSql(queries::statusCounts(!owner.isEmpty()));
    counts.declareVariable(QStringLiteral("skripta"), dbaccess::VariableType::String);
    counts.setVariable(QStringLiteral("skripta"), scriptName);
    if (!owner.isEmpty()) {
        counts.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
        counts.setVariable(QStringLiteral("upor"), owner);
    }
    counts.setQueryAllRecords(true);
    counts.open();
    ScriptStatuses result;
    // One result row per status; the loop runs only on a non-empty result and stops at eof.
    // Statuses other than X, E and D, including unknown codes, are counted as not executed.
    for (bool more = !counts.isEmpty(); more; counts.next(), more = !counts.eof()) {
        const qint64 rows = counts.field(QStringLiteral("STEVILO")).asInteger();
        const QString status = counts.field(QStringLiteral("SCRIPT_STAT")).asString();
        if (status == QStringLiteral("X"))
            result.executed += rows;
        else if (status == QStringLiteral("E"))
            result.errors += rows;
        else if (status == QStringLiteral("D"))
            result.deleted += rows;
        else
            result.notExecuted += rows;
    }
    return result;
}

bool ScriptLoader::conditionVerdict(const QString& condition) {
    bool verdict = false;
    try {
        quDyn.deleteVariables();
        quDyn.setSqlText(condition);
        quDyn.execute();
        // Only a condition naming REZULTAT is judged by its value: it must be a query with at
        // least one row whose first column is nonzero. Any other condition that runs without error
        // is true.
        if (condition.contains(QStringLiteral("REZULTAT"), Qt::CaseInsensitive))
            verdict = quDyn.statementKind() == dbaccess::StatementKind::Query && !quDyn.eof()
                && quDyn.field(0).asFloat() != 0.0;
        else
            verdict = true;
        quDyn.close();
        // Each condition is committed as it runs, so its own changes persist before any script row
        // is inserted.
        session_.commit();
    } catch (const dbaccess::OracleError&) {
        // A failing condition is false. The commit still runs so the session ends as after a
        // success, and a failure of that commit is swallowed too.
        quDyn.close();
        verdict = false;
        try {
            session_.commit();
        } catch (const dbaccess::OracleError&) {
            // The verdict stands; the next insert reports a session that is gone.
        }
    }
    return verdict;
}

void ScriptLoader::rewritePlSqlFile(const QString& fileName, const std::function<QString(const QString&)>& localPath) {
    // Without a mapping the name is used as a local path just as the script writes it.
    const QString path = localPath ? localPath(fileName) : fileName;
    const auto content = platform::TextFile::read(path);
    // A file that cannot be read is left alone and nothing is reported.
    if (!content)
        return;
    QString text;
    // Lines are rejoined with CR LF, including after the last one, before f_venPodpicje cuts the
    // text. The file is written back, in the encoding it was read with, only when the cut changed
    // something.
    for (const QString& line : content->lines)
        text += line + QStringLiteral("\r\n");
    const QString cut = workspace::f_venPodpicje(text);
    if (cut != text)
        platform::TextFile::writeText(path, cut, content->encoding);
}

LoadResult ScriptLoader::load(const QStringList& lines, const LoadOptions& options) {
    // The whole script is parsed (its conditions run and commit as they always have) before the
    // first row goes in; then its rows go in as one transaction, so that a failure, a full disk
    // or a killed program leaves no part of the script behind.
    LoadResult result;
    // Checked before parsing, so no condition of a script that cannot be stored ever runs.
    if (const auto line = ScriptParser::unterminatedLine(lines)) {
        result.unterminatedFrom = line;
        return result;
    }
    std::vector<ScriptStatement> statements;
    // The parser calls conditionVerdict for each complete "#IF", so conditions run and commit
    // during this parse, before the first insert.
    ScriptParser parser([this](const QString& condition) { return conditionVerdict(condition); },
                        options.installationNames);
    parser.parse(lines, [&](const ScriptStatement& statement) {
        // Files are rewritten for every parsed statement, stored or not.
        if (options.rewritePlSqlFiles) {
            if (const auto fileName = ScriptParser::plSqlFileName(statement.text))
                rewritePlSqlFile(*fileName, options.localPath);
        }
        if (statement.store)
            statements.push_back(statement);
        return true;
    });

    // The insert's SQL and variables are set up once; only the values change per row.
    quInsEXS.setSql(queries::insertExs(options.scriptDateOwner));
    quInsEXS.deleteVariables();
    quInsEXS.declareVariable(QStringLiteral("script_name"), dbaccess::VariableType::String);
    quInsEXS.declareVariable(QStringLiteral("script_counter"), dbaccess::VariableType::Integer);
    quInsEXS.declareVariable(QStringLiteral("script_cont"), dbaccess::VariableType::Long);
    if (options.scriptDateOwner)
        quInsEXS.declareVariable(QStringLiteral("script_owner"), dbaccess::VariableType::String);
    // The owner is upper-cased once and bound only when the optional columns exist.
    const QString owner = options.owner.toUpper();

    // Rows are numbered from 1 in script order. The counter is raised before each execute, so on a
    // failed insert it is the number of the failing row.
    int counter = 0;
    try {
        for (const ScriptStatement& statement : statements) {
            ++counter;
            quInsEXS.setVariable(QStringLiteral("script_name"), options.scriptName);
            quInsEXS.setVariable(QStringLiteral("script_counter"), counter);
            quInsEXS.setVariable(QStringLiteral("script_cont"), statement.text);
            if (options.scriptDateOwner)
                quInsEXS.setVariable(QStringLiteral("script_owner"), owner);
            quInsEXS.execute();
        }
        // A single commit covers every row; the rollback below removes all inserted rows together.
        session_.commit();
    } catch (const dbaccess::OracleError& error) {
        try {
            session_.rollback();
        } catch (const dbaccess::OracleError&) {
            // The failure reported is the insert's.
        }
        // counter - 1 indexes the failing statement. When the commit itself fails, counter equals
        // the number of statements, so the last statement's lines are reported. With counter 0 no
        // lines are given.
        const QStringList sourceLines = counter > 0 ? statements[static_cast<std::size_t>(counter - 1)].sourceLines
                                                    : QStringList();
        result.failure = LoadFailure{counter, sourceLines, error.message()};
        return result;
    }
    // Equals the number of stored statements, 0 when the script stored none.
    result.stored = counter;
    return result;
}

} // namespace deployment
