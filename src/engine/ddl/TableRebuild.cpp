// Copy-and-swap of a table's SQLite storage for column changes SQLite cannot make in place.
#include "engine/ddl/TableRebuild.h"

#include "engine/ddl/CreateTable.h"
#include "engine/sqlite/RowidKey.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine::ddl {

using sqlite::execSql;
using sqlite::quoteIdentifier;

void renameSqliteTable(sqlite3* db, const std::string& from, const std::string& to) {
    execSql(db, "PRAGMA legacy_alter_table = ON");
    try {
        execSql(db, "ALTER TABLE " + quoteIdentifier(from) + " RENAME TO " + quoteIdentifier(to));
    } catch (...) {
        execSql(db, "PRAGMA legacy_alter_table = OFF");
        throw;
    }
    execSql(db, "PRAGMA legacy_alter_table = OFF");
}

void createSqliteIndex(sqlite3* db, const TableModel& table, const IndexDef& index, bool unique) {
    std::string columns;
    for (std::size_t i = 0; i < index.columns.size(); ++i)
        columns += (i ? ", " : "") + quoteIdentifier(index.columns[i]) + (index.descending[i] ? " DESC" : "");
    execSql(db, "DROP INDEX IF EXISTS main." + quoteIdentifier(index.sqliteName));
    execSql(db, std::string(unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + quoteIdentifier(index.sqliteName) +
                    " ON " + quoteIdentifier(table.object.sqliteName) + " (" + columns + ")");
}

void recreateSqliteIndexes(sqlite3* db, const TableModel& table) {
    for (const auto& index : table.indexes) createSqliteIndex(db, table, index, false);
}

std::string keptRowidKey(sqlite3* db, const TableModel& table) {
    // A rowid key is kept while the table's key still fits it, never made: the copy keeps each
    // row's rowid, which only equals the key where it already was the key.
    std::string rowidKey = sqlite::rowidKeyColumn(db, "main", table.object.sqliteName);
    return !rowidKey.empty() && table.rowidKeyCandidate() == rowidKey ? rowidKey : std::string();
}

void rebuildSqliteTable(sqlite3* db, const TableModel& table, const std::map<std::string, std::string>& sources,
                        const std::vector<std::string>& oldColumns, const std::string& newDefinition) {
    const std::string& name = table.object.sqliteName;
    const std::string scratch = name + "#rebuild";
    const std::string rowidKey = keptRowidKey(db, table);
    std::string definition = newDefinition, targets, values;
    for (const auto& c : table.columns) {
        if (newDefinition.empty())
            definition += (definition.empty() ? "" : ", ") + sqliteColumnDefinition(c, c.name == rowidKey);
        std::string source;
        if (auto it = sources.find(c.name); it != sources.end()) source = it->second;
        else if (std::find(oldColumns.begin(), oldColumns.end(), c.name) != oldColumns.end()) source = quoteIdentifier(c.name);
        else continue;   // a new column: SQLite fills in its default
        targets += ", " + quoteIdentifier(c.name);
        values += ", " + source;
    }
    // One step for SQLite: a copy that fails (a row the new constraints refuse) leaves the table
    // as it was, and no scratch table behind.
    execSql(db, "SAVEPOINT \"ORA$REBUILD\"");
    try {
        if (!sqlite::SqliteStatement(db, "SELECT 1 FROM main." + quoteIdentifier(name) + " LIMIT 1").step()) {
            // Nothing to copy (a table just created takes its constraints so): made anew in place.
            execSql(db, "DROP TABLE main." + quoteIdentifier(name));
            execSql(db, "CREATE TABLE " + quoteIdentifier(name) + " (" + definition + ")");
        } else {
            execSql(db, "DROP TABLE IF EXISTS main." + quoteIdentifier(scratch));
            execSql(db, "CREATE TABLE " + quoteIdentifier(scratch) + " (" + definition + ")");
            execSql(db, "INSERT INTO " + quoteIdentifier(scratch) + " (rowid" + targets + ") SELECT rowid" + values +
                            " FROM " + quoteIdentifier(name));
            execSql(db, "DROP TABLE main." + quoteIdentifier(name));
            renameSqliteTable(db, scratch, name);
        }
        recreateSqliteIndexes(db, table);
        execSql(db, "RELEASE \"ORA$REBUILD\"");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO \"ORA$REBUILD\"; RELEASE \"ORA$REBUILD\"", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace engine::ddl
