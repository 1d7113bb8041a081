// The scripts that switch off, and switch on again (or drop and re-create), the foreign keys pointing at a table.
#include "sqltools/ForeignKeyScripts.h"

#include "access/OracleError.h"
#include "access/OracleName.h"
#include "access/Query.h"

namespace sqltools {

ForeignKeyScript foreignKeyScript(const std::vector<ForeignKeyColumn>& rows, bool dropMode,
                                  const QString& referencedOwner, const QString& referencedTable) {
    ForeignKeyScript script;
    const QString slash = QStringLiteral("/");
    // i is not advanced in the loop header: the grouping loop below moves it past every row of the
    // current key.
    for (std::size_t i = 0; i < rows.size();) {
        const ForeignKeyColumn& key = rows[i];
        QStringList columns;
        std::size_t next = i;
        // Only consecutive rows with the same owner and constraint are merged, so each key's rows
        // must be adjacent, as their order by owner and name makes them.
        while (next < rows.size() && rows[next].owner == key.owner && rows[next].constraint == key.constraint)
            columns << dbaccess::quotedName(rows[next++].column);
        i = next;

        const QString table = QStringLiteral("alter table ") + dbaccess::quotedName(key.owner, key.table);
        const QString name = dbaccess::quotedName(key.constraint);
        // Any status other than "DISABLED" counts as enabled.
        const bool enabled = key.status != QLatin1String("DISABLED");
        if (dropMode) {
            QString add = table + QStringLiteral(" add constraint ") + name + QStringLiteral(" foreign key(") +
                          columns.join(QLatin1Char(',')) + QStringLiteral(") references ") +
                          dbaccess::quotedName(referencedOwner, referencedTable) + QLatin1Char(' ');
            // Only CASCADE and SET NULL add a clause, lower-cased as "on delete set null"; any
            // other rule adds none.
            if (key.deleteRule == QLatin1String("CASCADE") || key.deleteRule == QLatin1String("SET NULL"))
                add += QStringLiteral("on delete ") + key.deleteRule.toLower() + QLatin1Char(' ');
            if (!enabled)
                add += QStringLiteral("disable ");
            // Each statement is followed by a line holding "/", which runScriptLines skips.
            script.off << table + QStringLiteral(" drop constraint ") + name << slash;
            script.restore << add << slash;
        } else if (enabled) {
            script.off << table + QStringLiteral(" disable constraint ") + name + QLatin1Char(' ') << slash;
            script.restore << table + QStringLiteral(" enable constraint ") + name + QLatin1Char(' ') << slash;
        }
    }
    return script;
}

ScriptRunResult runScriptLines(dbaccess::Session& session, const QStringList& lines) {
    ScriptRunResult result;
    dbaccess::Query statement(session);
    for (const QString& line : lines) {
        // Lines beginning with "/" and blank lines are skipped.
        if (line.startsWith(QLatin1Char('/')) || line.trimmed().isEmpty())
            continue;
        // Only OracleError is caught, so any other exception ends the run; the one Query is reused
        // for every line.
        try {
            statement.setSqlText(line);
            statement.execute();
        } catch (const dbaccess::OracleError& error) {
            result.anyFailed = true;
            result.failedLines << line;
            // For example, a failed line L with message M adds L, CR LF, M, then LF CR LF CR.
            result.errors += line + QStringLiteral("\r\n") + error.message() + QStringLiteral("\n\r\n\r");
        }
    }
    return result;
}

} // namespace sqltools
