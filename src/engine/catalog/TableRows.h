// What the catalog holds about one table: its tablespace, its columns and its indexes.
#pragma once

#include "engine/catalog/DdlCatalog.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

struct IndexRow {
    std::int64_t id = 0;
    std::string name;
    std::string sqliteName;
    bool unique = false;
    std::vector<std::string> columns;
    std::vector<bool> descending;
};

std::string tableTablespace(sqlite3* db, std::int64_t tableId);
// In column order.
std::vector<ColumnRow> columnsOf(sqlite3* db, std::int64_t objectId);
// Oldest first, each with its columns in key order.
std::vector<IndexRow> indexesWithColumns(sqlite3* db, std::int64_t tableId);

} // namespace engine::catalog
