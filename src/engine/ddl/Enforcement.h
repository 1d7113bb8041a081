// Turns a table's enabled constraints into SQLite's own constraints where they word the Oracle rule,
// and into triggers for the rest, each failing with Oracle's error.
#pragma once

#include "engine/ddl/TableModel.h"

#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;

namespace engine::ddl {

// Translates a CHECK condition over the table's columns into an SQLite boolean that reads
// the row as "<rowAlias>"."COL", or the bare column where `rowAlias` is empty.
using CheckTranslator =
    std::function<std::string(const std::string& condition, const TableModel& table, const std::string& rowAlias)>;

// Registers the SQLite functions the generated triggers and CHECK constraints call. The server
// must call it on every connection it opens, before the first statement (the check at open
// included) touches a table with constraints.
void registerEnforcementFunctions(sqlite3* db);

// Brings one table's SQLite constraints to its rules in the dictionary (rebuilding the table when
// they changed, or when an earlier version left them all in a trigger) and recreates its
// enforcement triggers. `dropEnforcement` drops the triggers only.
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
