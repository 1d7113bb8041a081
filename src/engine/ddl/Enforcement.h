// Turns a table's enabled constraints into the SQLite triggers that enforce them with Oracle's errors.
#pragma once

#include "engine/ddl/TableModel.h"

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;

namespace engine::ddl {

// Translates a CHECK condition over the table's columns into an SQLite boolean that reads
// the row as "NEW"."COL".
using CheckTranslator = std::function<std::string(const std::string& condition, const TableModel& table)>;

// Registers the SQLite functions the generated triggers call. The server must call it on every
// connection it opens, before the first statement touches a table with constraints.
void registerEnforcementFunctions(sqlite3* db);

// Drops and recreates the enforcement triggers of one table from the dictionary.
void rebuildEnforcement(sqlite3* db, std::int64_t tableId, const CheckTranslator& translate);
void dropEnforcement(sqlite3* db, const std::string& sqliteName);

// The table and every table linked to it by a foreign key in either direction: their
// triggers name each other, so they change together.
void dropEnforcementAround(sqlite3* db, std::int64_t tableId);
void rebuildEnforcementAround(sqlite3* db, std::int64_t tableId, const CheckTranslator& translate);

// Pieces the validation of existing rows shares with the triggers.
std::string columnReference(const std::string& owner, const std::string& table, const std::string& column);
std::string qualifiedConstraint(const std::string& owner, const std::string& name);

} // namespace engine::ddl
