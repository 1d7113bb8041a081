#include "engine/catalog/StorageNames.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

std::string storageNameOf(sqlite3* db, std::int64_t objectId) {
    SqliteStatement s(db, "SELECT coalesce(o.\"SQLITE_NAME\", u.\"NAME\" || '.' || o.\"NAME\") FROM \"SYS.OBJ$\" o "
                          "JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE o.\"OBJ#\" = ?1");
    s.bind(1, objectId);
    return s.step() ? s.text(0) : std::string();
}

std::int64_t tableOrViewStoredAs(sqlite3* db, const std::string& storageName) {
    SqliteStatement s(db, "SELECT o.\"OBJ#\" FROM \"SYS.OBJ$\" o JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" "
                          "WHERE coalesce(o.\"SQLITE_NAME\", u.\"NAME\" || '.' || o.\"NAME\") = ?1 AND o.\"TYPE#\" IN (2, 4)");
    s.bind(1, storageName);
    return s.step() ? s.integer(0) : 0;
}

std::optional<StoredRelation> tableStorage(sqlite3* db, const std::string& owner, const std::string& name) {
    SqliteStatement s(db, "SELECT o.\"OBJ#\", coalesce(o.\"SQLITE_NAME\", u.\"NAME\" || '.' || o.\"NAME\") FROM \"SYS.OBJ$\" o "
                          "JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE u.\"NAME\" = ?1 AND o.\"NAME\" = ?2 "
                          "AND o.\"TYPE#\" = 2");
    s.bind(1, owner).bind(2, name);
    if (!s.step()) return std::nullopt;
    return StoredRelation{s.integer(0), s.text(1), false};
}

std::vector<StoredRelation> tablesAndViews(sqlite3* db) {
    SqliteStatement s(db, "SELECT o.\"OBJ#\", coalesce(o.\"SQLITE_NAME\", u.\"NAME\" || '.' || o.\"NAME\"), o.\"TYPE#\" "
                          "FROM \"SYS.OBJ$\" o JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE o.\"TYPE#\" IN (2, 4)");
    std::vector<StoredRelation> relations;
    while (s.step()) relations.push_back({s.integer(0), s.text(1), s.integer(2) == 4});
    return relations;
}

} // namespace engine::catalog
