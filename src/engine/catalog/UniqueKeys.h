// The keys whose repeated values SQLite refuses, by table: a session that takes a key value
// away from a row (deletes the row, changes its key) holds that value until it ends, so that
// another session cannot give it to a row of its own before the first one's outcome is known.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace engine::catalog {

// SQLite's column numbers of each enabled primary or unique key and unique index, by table
// OBJ#. A key SQLite keeps as the rowid is left out: the row's own lock holds it.
using UniqueKeyColumns = std::unordered_map<std::int64_t, std::vector<std::vector<int>>>;
UniqueKeyColumns uniqueKeyColumns(sqlite3* db);

} // namespace engine::catalog
