// Runs the statements of ORVI_UTIL.ORVI_EXS one by one: directives, the "#PL/SQL#" file, retries, tolerated errors, status write-back.
#include "deployment/ScriptExecutor.h"

#include "access/OracleName.h"
#include "access/OracleError.h"
#include "access/Session.h"
#include "access/SqlTokenizer.h"
#include "deployment/ListRowWriter.h"
#include "deployment/ScriptParser.h"
#include "deployment/ScriptQueries.h"
#include "platform/TextFile.h"
#include "workspace/PlSqlBlockCompiler.h"
#include "workspace/WorkspaceQueries.h"

#include <QDateTime>


namespace deployment {

namespace {

const QString kEnable = QStringLiteral("#ENABLE#");
constexpr int kPackageStateDiscarded = 4068;
constexpr int kSnapshotTooOld = 1555;
const QString kDisable = QStringLiteral("#DISABLE#");

} // namespace

ScriptExecutor::ScriptExecutor(dbaccess::Session& session)
    : quDyn(session), quAllFK(session), quGetLong(session) {}

bool ScriptExecutor::DopustnaNapaka(const QString& statement) {
    const QString text = statement.toUpper();
    for (const QString& drop : {QStringLiteral("DROP CONSTRAINT"), QStringLiteral("DROP TABLE "), QStringLiteral("DROP INDEX")}) {
        if (!text.contains(drop))
            continue;
        if (text.contains(QStringLiteral("DROP TABLE ")))
            return text.contains(QStringLiteral("TMP_"));
        return true;
    }
    return false;
}

QString ScriptExecutor::f_pocistiNiz(const QString& text) {
    const qsizetype semicolon = text.lastIndexOf(u';');
    if (semicolon < 0)
        return text;
    // What follows a unit's final "END name;" is no part of it (the "/" line), however long
    // the name in its END is: the line of the last semicolon begins with END.
    const qsizetype lineStart = text.lastIndexOf(u'\n', semicolon) + 1;
    const QString lastLine = text.mid(lineStart, semicolon - lineStart);
    const std::vector<dbaccess::SqlToken> words = dbaccess::SqlTokenizer::tokenize(lastLine);
    if (!words.empty() && words.front().isWord(lastLine, QLatin1StringView("END")))
        return text.left(semicolon + 1);
    const qsizetype start = std::max<qsizetype>(0, semicolon - 11);
    if (text.mid(start, semicolon - start).contains(QStringLiteral("END"), Qt::CaseInsensitive))
        return text.left(semicolon + 1);
    return text;
}

void ScriptExecutor::enableDisable(const QString& table, const QString& action) {
    QString owner = connUser;
    QString name = table;
    if (const qsizetype point = table.indexOf(u'.'); point >= 0) {
        owner = table.left(point);
        name = table.mid(point + 1, 20);
    }
    owner = ScriptParser::trimmed(owner).toUpper();
    name = ScriptParser::trimmed(name).toUpper();

    quAllFK.close();
    quAllFK.setSql(queries::allFK());
    quAllFK.deleteVariables();
    quAllFK.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quAllFK.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);
    quAllFK.setVariable(QStringLiteral("upor"), owner);
    quAllFK.setVariable(QStringLiteral("tabela"), name);
    QStringList statements;
    try {
        quAllFK.open();
        for (bool more = !quAllFK.isEmpty(); more; quAllFK.next(), more = !quAllFK.eof()) {
            const QString fkOwner = quAllFK.field(QStringLiteral("OWNER")).asString();
            const QString fkTable = quAllFK.field(QStringLiteral("TABLE_NAME")).asString();
            const QString fkName = quAllFK.field(QStringLiteral("CONSTRAINT_NAME")).asString();
            statements << QStringLiteral("alter table ") + dbaccess::quotedName(fkOwner, fkTable) + u' ' + action
                    + QStringLiteral(" constraint ") + dbaccess::quotedName(fkName) + u' ';
        }
        quAllFK.close();
    } catch (const dbaccess::OracleError&) {
        quAllFK.close();
    }
    for (const QString& statement : statements) {
        try {
            quDyn.deleteVariables();
            quDyn.setSqlText(statement);
            quDyn.execute();
        } catch (const dbaccess::OracleError&) {
            // A key that cannot be switched is left as it is; the row still counts as run.
        }
    }
}

PreparedStatement ScriptExecutor::prepare(const QString& statement) {
    PreparedStatement prepared;
    if (statement.startsWith(kEnable) || statement.startsWith(kDisable)) {
        const bool enable = statement.startsWith(kEnable);
        const QString table = ScriptParser::trimmed(statement.mid(enable ? 8 : 9, 20));
        enableDisable(table, enable ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE"));
        prepared.settled = true;
        prepared.outcome = RowOutcome{QStringLiteral("X"), QString(), true};
        return prepared;
    }
    const auto fileName = ScriptParser::plSqlFileName(statement);
    if (!fileName) {
        prepared.sql = statement;
        return prepared;
    }
    const auto content = platform::TextFile::read(localPath ? localPath(*fileName) : *fileName);
    if (!content) {
        prepared.settled = true;
        prepared.outcome = RowOutcome{QStringLiteral("E"), *fileName + u' ' + nizDoesntExist, false};
        return prepared;
    }
    QString text = f_pocistiNiz(content->lines.join(u'\n'));
    if (installationNames)
        text = installationNames(text);
    prepared.sql = text;
    return prepared;
}

RowOutcome ScriptExecutor::runDirect(const QString& sql) {
    quDyn.deleteVariables();
    quDyn.setSql(sql.split(QStringLiteral("\r\n")));
    int retriedDiscarded = 0;
    int retriedSnapshot = 0;
    for (;;) {
        try {
            quDyn.execute();
            quDyn.close();
            // A unit created with compile errors is a statement that ran (ERRORS finds the unit
            // later), but the row keeps its first error for the script window to show.
            return RowOutcome{QStringLiteral("X"), firstCompileError(quDyn.session(), sql), true};
        } catch (const dbaccess::OracleError& error) {
            quDyn.close();
            // Discarded package state is worth one more try, a snapshot too old four more.
            if (error.code() == kPackageStateDiscarded && retriedDiscarded == 0) {
                ++retriedDiscarded;
                continue;
            }
            if (error.code() == kSnapshotTooOld && retriedSnapshot < 4) {
                ++retriedSnapshot;
                continue;
            }
            // A tolerated error is a finished statement, as the worker records it: its row says "X"
            // with the error beside it, so that a rerun finds the script complete.
            const bool tolerated = DopustnaNapaka(sql);
            return RowOutcome{tolerated ? QStringLiteral("X") : QStringLiteral("E"), error.message(), tolerated, error};
        }
    }
}

QString ScriptExecutor::firstCompileError(dbaccess::Session& session, const QString& sql) {
    // Only CREATE and ALTER name a unit; most rows of a script are neither, and reading the
    // header of each would cost more than some of the statements themselves.
    if (!sql.contains(QLatin1StringView("CREATE"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1StringView("ALTER"), Qt::CaseInsensitive))
        return {};
    workspace::PlSqlBlock unit;
    unit.text = sql;
    workspace::PlSqlBlockCompiler::readHeader(unit, session.logonUsername().toUpper());
    if (unit.name.isEmpty())
        return {};
    try {
        dbaccess::Query errors(session);
        errors.setSqlText(workspace::queries::compileErrors());
        for (const char* name : {"upor", "ime", "tip"})
            errors.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
        errors.declareVariable(QStringLiteral("TrenCas"), dbaccess::VariableType::Date);
        errors.setVariable(QStringLiteral("upor"), unit.owner.toUpper());
        errors.setVariable(QStringLiteral("ime"), unit.name);
        errors.setVariable(QStringLiteral("tip"), unit.type);
        // Every compile of the unit so far; the newest comes first.
        errors.setVariable(QStringLiteral("TrenCas"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        errors.execute();
        if (errors.eof())
            return {};
        return QStringLiteral("%1/%2 %3")
            .arg(errors.field(QStringLiteral("LINE")).asString(), errors.field(QStringLiteral("POSITION")).asString(),
                 errors.field(QStringLiteral("TEXT")).asString().trimmed());
    } catch (const dbaccess::OracleError&) {
        // Without the dictionary the row says what it always said.
        return {};
    }
}

RowOutcome ScriptExecutor::afterWorker(const QString& sql, const std::optional<dbaccess::OracleError>& workerError) {
    if (!workerError)
        return RowOutcome{QStringLiteral("X"), QStringLiteral("NO ERRORS"), true, std::nullopt};
    // A failure without a text must still read as a failure in the table.
    const QString text = workerError->message().isEmpty() ? QStringLiteral("ERROR") : workerError->message();
    const bool tolerated = DopustnaNapaka(sql);
    return RowOutcome{tolerated ? QStringLiteral("X") : QStringLiteral("E"), text, tolerated, workerError};
}

RowOutcome ScriptExecutor::execute(const QString& statement) {
    const PreparedStatement prepared = prepare(statement);
    return prepared.settled ? prepared.outcome : runDirect(prepared.sql);
}

void ScriptExecutor::writeBack(dbaccess::DataSet& list, int row, const RowOutcome& outcome) {
    writeListRow(list, row,
                 {{QStringLiteral("SCRIPT_STAT"), outcome.status}, {QStringLiteral("SCRIPT_ERR"), outcome.error.left(errorWidth)}});
}

QString ScriptExecutor::longText(const ScriptRow& row, bool withOwner) {
    if (row.cont.size() < 1900)
        return row.cont;
    QString text;
    try {
        quGetLong.setSql(queries::getLong(withOwner));
        quGetLong.deleteVariables();
        quGetLong.declareVariable(QStringLiteral("skripta"), dbaccess::VariableType::String);
        quGetLong.declareVariable(QStringLiteral("stevec"), dbaccess::VariableType::Integer);
        quGetLong.declareVariable(QStringLiteral("vred"), dbaccess::VariableType::PlSqlString, 30000);
        quGetLong.setVariable(QStringLiteral("skripta"), row.name);
        quGetLong.setVariable(QStringLiteral("stevec"), row.counter);
        if (withOwner) {
            quGetLong.declareVariable(QStringLiteral("lastnik"), dbaccess::VariableType::String);
            quGetLong.setVariable(QStringLiteral("lastnik"), row.owner);
        }
        quGetLong.execute();
        text = quGetLong.getVariable(QStringLiteral("vred")).toString();
    } catch (const dbaccess::OracleError&) {
        text.clear();
    }
    // A text past the block's buffer, or a row without an owner, reads back nothing; the list
    // already holds the whole text, and running an empty statement instead would lose the row.
    return text.isEmpty() ? row.cont : text;
}

} // namespace deployment
