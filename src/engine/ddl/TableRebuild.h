// Rebuilds a table's SQLite storage after its columns changed, keeping rows and their rowids.
#pragma once

#include "engine/ddl/TableModel.h"

#include <map>
#include <string>

struct sqlite3;

namespace engine::ddl {

// Recreates the SQLite table of `table` (whose COL$ rows already hold the new columns) and fills
// it from the old one. `sources` maps a new column to the SQLite expression over the old row that
// fills it; columns missing from it keep their name's old value, or get their default when new.
// Enforcement triggers of the table and its neighbours must have been dropped first.
// `definition`: the new table's column list with its constraints; empty for bare columns. The
// indexes come back plain: the table's enforcement makes the unique ones.
void rebuildSqliteTable(sqlite3* db, const TableModel& table, const std::map<std::string, std::string>& sources,
                        const std::vector<std::string>& oldColumns, const std::string& definition = {});

// The column SQLite keeps as the rowid while the table's key still fits it, or "".
std::string keptRowidKey(sqlite3* db, const TableModel& table);

// Recreates the SQLite indexes of the table's index objects (after the table was recreated).
void recreateSqliteIndexes(sqlite3* db, const TableModel& table);

// Creates the SQLite index of one index object, replacing one of that name.
void createSqliteIndex(sqlite3* db, const TableModel& table, const IndexDef& index, bool unique);

// SQLite's own rename, without rewriting views: a view over a renamed table stops working, as
// Oracle marks it invalid.
void renameSqliteTable(sqlite3* db, const std::string& from, const std::string& to);

} // namespace engine::ddl
