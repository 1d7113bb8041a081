// CREATE TABLE, with columns, constraints and storage clauses, or AS SELECT.
#pragma once

#include "engine/ddl/DdlStatement.h"
#include "engine/ddl/Constraints.h"
#include "engine/ddl/TableModel.h"

namespace engine::ddl {

void createTable(DdlStatement& statement);   // after CREATE [GLOBAL TEMPORARY] TABLE

// A column definition (name, type, DEFAULT); inline constraints are left to the caller.
ColumnDef parseColumnDefinition(DdlParser& parser);
// What follows GENERATED in an identity column's definition.
void parseIdentityClause(DdlParser& parser, ColumnDef& column);
// The sequence feeding a table's identity column.
std::string identitySequenceName(std::int64_t tableId);
// Creates the sequence of the identity column `column` of the table `tableId` of `owner`, which
// then takes its next value by default and is NOT NULL (the constraint still to add).
struct IdentityMade {
    ParsedConstraint notNull;
    std::int64_t sequenceId = 0;
};
IdentityMade makeIdentity(DdlStatement& statement, std::int64_t ownerId, const std::string& owner, std::int64_t tableId,
                          ColumnDef& column);
// The DEFAULT clause's expression as written, or empty.
std::string parseDefault(DdlParser& parser);
// What SQLite fills in for the DEFAULT expression: " DEFAULT ..." or empty when SQLite cannot
// compute it itself.
std::string sqliteDefaultClause(const std::string& defaultText);
// The column as SQLite declares it; `rowidKey`: as the table's INTEGER PRIMARY KEY, its rowid.
std::string sqliteColumnDefinition(const ColumnDef& column, bool rowidKey = false);
// Writes the OBJ$ and TAB$ rows of a new table whose SQLite table exists, in `tablespace` or,
// when that is empty, the owner's default tablespace; returns the table's number.
std::int64_t recordTable(DdlStatement& statement, const UserRow& owner, const std::string& name,
                         const std::string& sqliteName, std::string tablespace);
// Writes the COL$ row of a column.
void insertColumnRow(sqlite3* db, std::int64_t tableId, int position, const ColumnDef& column);
// Skips TABLESPACE, STORAGE (...), PCTFREE n and the other physical clauses; returns the tablespace.
std::string parsePhysicalProperties(DdlParser& parser);

} // namespace engine::ddl
