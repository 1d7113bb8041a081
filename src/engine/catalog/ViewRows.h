// VIEW$, a view's column names and status, and what it depends on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

void setViewText(sqlite3* db, std::int64_t viewId, const std::string& text, bool readOnly = false);
void setViewReadOnly(sqlite3* db, std::int64_t viewId, bool readOnly);
std::string viewText(sqlite3* db, std::int64_t viewId);
// COL$ names in column order.
std::vector<std::string> columnNames(sqlite3* db, std::int64_t objectId);
// OBJ$ STATUS (1 VALID, 5 INVALID); `now` also moves the times as a new definition does.
void setObjectStatus(sqlite3* db, std::int64_t id, int status);
void setObjectStatus(sqlite3* db, std::int64_t id, int status, double now);
// Replaces what `id` depends on; itself is left out.
void setDependencies(sqlite3* db, std::int64_t id, const std::vector<std::int64_t>& uses);

} // namespace engine::catalog
