// Which SQLite table or view holds an object's rows (OBJ$.SQLITE_NAME, or OWNER.NAME where
// none was recorded).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

// Empty for an unknown object.
std::string storageNameOf(sqlite3* db, std::int64_t objectId);
// The table or view stored under `storageName`; 0 when there is none.
std::int64_t tableOrViewStoredAs(sqlite3* db, const std::string& storageName);

struct StoredRelation {
    std::int64_t id = 0;
    std::string storageName;
    bool isView = false;
};
// The table `owner`.`name`; none when there is no such table.
std::optional<StoredRelation> tableStorage(sqlite3* db, const std::string& owner, const std::string& name);
// Every table and view.
std::vector<StoredRelation> tablesAndViews(sqlite3* db);

} // namespace engine::catalog
