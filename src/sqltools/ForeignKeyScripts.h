// The scripts that switch off, and switch on again (or drop and re-create), the foreign keys pointing at a table.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace dbaccess {
class Session;
}

namespace sqltools {

// One row per column of each foreign key, ordered by the key's owner, name and column position.
struct ForeignKeyColumn {
    QString owner;
    QString table;
    QString constraint;
    QString column;
    QString deleteRule;   // "NO ACTION", "CASCADE", "SET NULL"
    QString status;       // "ENABLED", "DISABLED"
};

struct ForeignKeyScript {
    QStringList off;       // the switch-off script
    QStringList restore;   // the switch-on (or re-create) script
};

// Each key once, with all its columns. A disabled key stays as it is in the disable and enable
// scripts; in drop mode it is re-created disabled. A re-created key keeps its delete rule.
ForeignKeyScript foreignKeyScript(const std::vector<ForeignKeyColumn>& rows, bool dropMode,
                                  const QString& referencedOwner, const QString& referencedTable);

struct ScriptRunResult {
    bool anyFailed = false;
    QString errors;   // each failed statement, CR LF, its error, LF CR LF CR
    QStringList failedLines;   // the failed statements, in their order
};

// Runs every line that does not begin with "/" as one statement; a failure is collected and the
// run goes on.
ScriptRunResult runScriptLines(dbaccess::Session& session, const QStringList& lines);

} // namespace sqltools
