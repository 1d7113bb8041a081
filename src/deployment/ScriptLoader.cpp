// Loads a parsed script into ORVI_UTIL.ORVI_EXS on the main session: conditions at load, one committed insert per statement.
#include "deployment/ScriptLoader.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "deployment/ScriptParser.h"
#include "deployment/ScriptQueries.h"
#include "platform/TextFile.h"
#include "workspace/TextRules.h"

namespace deployment {

ScriptLoader::ScriptLoader(dbaccess::Session& session)
    : quInsEXS(session), quDyn(session), quCount(session), session_(session) {}

bool ScriptLoader::hasOptionalColumns(dbaccess::Session& session) {
    dbaccess::DataSet quScriptDateOwner(session);
    quScriptDateOwner.setSql(queries::scriptDateOwner());
    quScriptDateOwner.open();
    return quScriptDateOwner.field(QStringLiteral("STEVEC")).asInteger() == 2;
}

qint64 ScriptLoader::countRows(const QString& scriptName, const QString& owner) {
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

bool ScriptLoader::conditionVerdict(const QString& condition) {
    bool verdict = false;
    try {
        quDyn.deleteVariables();
        quDyn.setSqlText(condition);
        quDyn.execute();
        if (condition.contains(QStringLiteral("REZULTAT"), Qt::CaseInsensitive))
            verdict = quDyn.statementKind() == dbaccess::StatementKind::Query && !quDyn.eof()
                && quDyn.field(0).asFloat() != 0.0;
        else
            verdict = true;
        quDyn.close();
        session_.commit();
    } catch (const dbaccess::OracleError&) {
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
    const QString path = localPath ? localPath(fileName) : fileName;
    const auto content = platform::TextFile::read(path);
    if (!content)
        return;
    QString text;
    for (const QString& line : content->lines)
        text += line + QStringLiteral("\r\n");
    const QString cut = workspace::f_venPodpicje(text);
    if (cut != text)
        platform::TextFile::writeText(path, cut, content->encoding);
}

LoadResult ScriptLoader::load(const QStringList& lines, const LoadOptions& options) {
    quInsEXS.setSql(queries::insertExs(options.scriptDateOwner));
    quInsEXS.deleteVariables();
    quInsEXS.declareVariable(QStringLiteral("script_name"), dbaccess::VariableType::String);
    quInsEXS.declareVariable(QStringLiteral("script_counter"), dbaccess::VariableType::Integer);
    quInsEXS.declareVariable(QStringLiteral("script_cont"), dbaccess::VariableType::Long);
    if (options.scriptDateOwner)
        quInsEXS.declareVariable(QStringLiteral("script_owner"), dbaccess::VariableType::String);
    const QString owner = options.owner.toUpper();

    LoadResult result;
    ScriptParser parser([this](const QString& condition) { return conditionVerdict(condition); },
                        options.installationNames);
    parser.parse(lines, [&](const ScriptStatement& statement) {
        if (options.rewritePlSqlFiles) {
            if (const auto fileName = ScriptParser::plSqlFileName(statement.text))
                rewritePlSqlFile(*fileName, options.localPath);
        }
        if (!statement.store)
            return true;
        const int counter = result.stored + 1;
        try {
            quInsEXS.setVariable(QStringLiteral("script_name"), options.scriptName);
            quInsEXS.setVariable(QStringLiteral("script_counter"), counter);
            quInsEXS.setVariable(QStringLiteral("script_cont"), statement.text);
            if (options.scriptDateOwner)
                quInsEXS.setVariable(QStringLiteral("script_owner"), owner);
            quInsEXS.execute();
            session_.commit();
        } catch (const dbaccess::OracleError& error) {
            try {
                session_.rollback();
            } catch (const dbaccess::OracleError&) {
                // The failure reported is the insert's.
            }
            result.failure = LoadFailure{counter, statement.sourceLines, error.message()};
            return false;
        }
        result.stored = counter;
        return true;
    });
    return result;
}

} // namespace deployment
