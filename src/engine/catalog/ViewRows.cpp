#include "engine/catalog/ViewRows.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

void setViewText(sqlite3* db, std::int64_t viewId, const std::string& text, bool readOnly) {
    sqlite::deleteRows(db, "SYS.VIEW$", "OBJ#", viewId);
    SqliteStatement s(db, "INSERT INTO \"SYS.VIEW$\" (\"OBJ#\", \"TEXT\", \"READ_ONLY\") VALUES (?1, ?2, ?3)");
    s.bind(1, viewId).bind(2, text).bind(3, readOnly ? 1 : 0);
    s.run();
}

void setViewReadOnly(sqlite3* db, std::int64_t viewId, bool readOnly) {
    SqliteStatement s(db, "UPDATE \"SYS.VIEW$\" SET \"READ_ONLY\" = ?2 WHERE \"OBJ#\" = ?1");
    s.bind(1, viewId).bind(2, readOnly ? 1 : 0);
    s.run();
}

std::string viewText(sqlite3* db, std::int64_t viewId) {
    SqliteStatement s(db, "SELECT \"TEXT\" FROM \"SYS.VIEW$\" WHERE \"OBJ#\" = ?1");
    s.bind(1, viewId);
    return s.step() ? s.text(0) : std::string();
}

std::vector<std::string> columnNames(sqlite3* db, std::int64_t objectId) {
    std::vector<std::string> names;
    SqliteStatement s(db, "SELECT \"NAME\" FROM \"SYS.COL$\" WHERE \"OBJ#\" = ?1 ORDER BY \"COL#\"");
    s.bind(1, objectId);
    while (s.step()) names.push_back(s.text(0));
    return names;
}

void setObjectStatus(sqlite3* db, std::int64_t id, int status) {
    SqliteStatement s(db, "UPDATE \"SYS.OBJ$\" SET \"STATUS\" = ?2 WHERE \"OBJ#\" = ?1");
    s.bind(1, id).bind(2, static_cast<std::int64_t>(status));
    s.run();
}

void setObjectStatus(sqlite3* db, std::int64_t id, int status, double now) {
    SqliteStatement s(db, "UPDATE \"SYS.OBJ$\" SET \"STATUS\" = ?2, \"MTIME\" = ?3, \"STIME\" = ?3 WHERE \"OBJ#\" = ?1");
    s.bind(1, id).bind(2, static_cast<std::int64_t>(status)).bind(3, now);
    s.run();
}

void setDependencies(sqlite3* db, std::int64_t id, const std::vector<std::int64_t>& uses) {
    sqlite::deleteRows(db, "SYS.DEPENDENCY$", "D_OBJ#", id);
    SqliteStatement s(db, "INSERT OR IGNORE INTO \"SYS.DEPENDENCY$\" (\"D_OBJ#\", \"P_OBJ#\") VALUES (?1, ?2)");
    for (auto used : uses) {
        if (used == id) continue;
        s.reset();
        s.bind(1, id).bind(2, used);
        s.run();
    }
}

} // namespace engine::catalog
