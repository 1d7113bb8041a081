// Tables whose integer primary key is SQLite's rowid: a row is found by its key in the table's
// own b-tree, without a separate index.
#pragma once

#include <string>

struct sqlite3;

namespace engine::sqlite {

// The column declared INTEGER PRIMARY KEY in table `table` of the attached database `schema`,
// or "" when the table keeps a rowid of its own.
std::string rowidKeyColumn(sqlite3* db, const std::string& schema, const std::string& table);

} // namespace engine::sqlite
