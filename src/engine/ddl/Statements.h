// The handlers of the DDL statement families, each called with the parser after its leading words.
#pragma once

#include "engine/ddl/DdlStatement.h"

namespace engine::ddl {

// AlterTable.cpp
void alterTable(DdlStatement& statement);
// Renames a table in its schema: ORA-00955 when the new name is used.
void renameTableTo(DdlStatement& statement, const ObjectRow& table, const std::string& to, int offset);
// TableMaintenance.cpp
void dropTableObject(DdlStatement& statement, const ObjectRow& table, const std::vector<std::int64_t>& neighbours);
void dropTable(DdlStatement& statement);
void truncateTable(DdlStatement& statement);
void renameObject(DdlStatement& statement);
void commentOn(DdlStatement& statement);
// Indexes.cpp has CREATE/DROP INDEX; ALTER INDEX is accepted for its maintenance clauses.
void alterIndex(DdlStatement& statement);
// Sequences.cpp
void createSequence(DdlStatement& statement);
void alterSequence(DdlStatement& statement);
void dropSequence(DdlStatement& statement);
// ALTER TABLE ... MODIFY c GENERATED ... AS IDENTITY (options): the column's own sequence takes
// the options; START WITH LIMIT VALUE moves it past the values `table`'s `column` holds.
void alterIdentitySequence(DdlStatement& statement, std::int64_t sequenceId, const std::string& options,
                           const std::string& sqliteTable, const std::string& column);
// Views.cpp
void createView(DdlStatement& statement, bool orReplace, bool force);
// ALTER VIEW name COMPILE; a view that does not compile stays INVALID without an error.
void alterView(DdlStatement& statement);
void dropView(DdlStatement& statement);
void renameViewTo(DdlStatement& statement, const ObjectRow& view, const std::string& to, int offset);
// Synonyms.cpp
void createSynonym(DdlStatement& statement, bool orReplace, bool isPublic);
void dropSynonym(DdlStatement& statement, bool isPublic);
// UsersAndRoles.cpp
void createUser(DdlStatement& statement);
void alterUser(DdlStatement& statement);
void dropUser(DdlStatement& statement);
void createRole(DdlStatement& statement);
void alterRole(DdlStatement& statement);
void dropRole(DdlStatement& statement);
// Grants.cpp
void grant(DdlStatement& statement);
void revoke(DdlStatement& statement);
// DatabaseLinks.cpp
void createDatabaseLink(DdlStatement& statement, bool isPublic);
void dropDatabaseLink(DdlStatement& statement, bool isPublic);
// Directories.cpp
void createDirectory(DdlStatement& statement, bool orReplace);
void dropDirectory(DdlStatement& statement);
std::optional<ObjectRow> findDirectory(const DdlStatement& statement, const std::string& name);
// Analyze.cpp
void analyze(DdlStatement& statement);
// ExplainPlan.cpp
void explainPlan(DdlStatement& statement);

} // namespace engine::ddl
