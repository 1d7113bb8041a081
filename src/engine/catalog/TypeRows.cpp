#include "engine/catalog/TypeRows.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

void deleteTypeRow(sqlite3* db, std::int64_t objectId) {
    SqliteStatement(db, "DELETE FROM \"SYS.TYPE$\" WHERE \"OBJ#\" = ?1").bind(1, objectId).run();
}

void storeTypeRow(sqlite3* db, std::int64_t objectId, const TypeRow& row) {
    SqliteStatement s(db, "INSERT INTO \"SYS.TYPE$\" (\"OBJ#\", \"TYPECODE\", \"COLL_TYPE\", \"UPPER_BOUND\", "
                          "\"ELEM_TYPE_OWNER\", \"ELEM_TYPE_NAME\", \"LENGTH\", \"SUPERTYPE_OWNER\", \"SUPERTYPE_NAME\", "
                          "\"FINAL\", \"INSTANTIABLE\", \"LOCAL_ATTRIBUTES\") "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, NULLIF(?8, ''), NULLIF(?9, ''), ?10, ?11, ?12)");
    s.bind(1, objectId).bind(2, row.typeCode).bind(3, row.collType).bind(4, row.upperBound).bind(5, row.elementOwner)
        .bind(6, row.elementName).bind(7, row.length).bind(8, row.supertypeOwner).bind(9, row.supertypeName)
        .bind(10, static_cast<std::int64_t>(row.final)).bind(11, static_cast<std::int64_t>(row.instantiable))
        .bind(12, row.localAttributes).run();
}

bool hasTypeDependents(sqlite3* db, std::int64_t objectId) {
    SqliteStatement q(db, "SELECT 1 FROM \"SYS.DEPENDENCY$\" d JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = d.\"D_OBJ#\" "
                          "WHERE d.\"P_OBJ#\" = ?1 AND o.\"TYPE#\" IN (2, 13) LIMIT 1");
    q.bind(1, objectId);
    return q.step();
}

void storeMethodRows(sqlite3* db, std::int64_t objectId, const std::vector<MethodRow>& methods) {
    SqliteStatement(db, "DELETE FROM \"SYS.METHOD$\" WHERE \"OBJ#\" = ?1").bind(1, objectId).run();
    std::int64_t number = 0;
    for (const auto& m : methods) {
        SqliteStatement s(db, "INSERT INTO \"SYS.METHOD$\" (\"OBJ#\", \"METHOD#\", \"NAME\", \"METHOD_TYPE\", "
                              "\"PARAMETERS\", \"RESULTS\", \"FINAL\", \"INSTANTIABLE\", \"OVERRIDING\") "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        s.bind(1, objectId).bind(2, ++number).bind(3, m.name).bind(4, m.methodType)
            .bind(5, static_cast<std::int64_t>(m.parameters)).bind(6, static_cast<std::int64_t>(m.results))
            .bind(7, static_cast<std::int64_t>(m.final)).bind(8, static_cast<std::int64_t>(m.instantiable))
            .bind(9, static_cast<std::int64_t>(m.overriding)).run();
    }
}


bool hasTableDependents(sqlite3* db, std::int64_t objectId) {
    SqliteStatement q(db, "SELECT 1 FROM \"SYS.DEPENDENCY$\" d JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = d.\"D_OBJ#\" "
                          "WHERE d.\"P_OBJ#\" = ?1 AND o.\"TYPE#\" = 2 LIMIT 1");
    q.bind(1, objectId);
    return q.step();
}

bool hasObjectTables(sqlite3* db, const std::string& type) {
    SqliteStatement q(db, "SELECT 1 FROM \"SYS.TAB$\" WHERE \"OF_TYPE\" = ?1 LIMIT 1");
    q.bind(1, type);
    return q.step();
}

void invalidateTypeDependants(sqlite3* db, std::int64_t objectId) {
    SqliteStatement q(db, "WITH RECURSIVE dep(id) AS (SELECT \"D_OBJ#\" FROM \"SYS.DEPENDENCY$\" WHERE \"P_OBJ#\" = ?1 "
                          "UNION SELECT d.\"D_OBJ#\" FROM \"SYS.DEPENDENCY$\" d JOIN dep ON d.\"P_OBJ#\" = dep.id) "
                          "UPDATE \"SYS.OBJ$\" SET \"STATUS\" = 5 WHERE \"OBJ#\" IN (SELECT id FROM dep) AND \"OBJ#\" <> ?1 "
                          "AND \"TYPE#\" <> 2");
    q.bind(1, objectId).run();
}

void addTypeDependencies(sqlite3* db, std::int64_t tableId, const std::vector<std::int64_t>& types) {
    for (std::int64_t type : types)
        SqliteStatement(db, "INSERT OR IGNORE INTO \"SYS.DEPENDENCY$\" (\"D_OBJ#\", \"P_OBJ#\") VALUES (?1, ?2)")
            .bind(1, tableId).bind(2, type).run();
}

std::string typeCodeOf(sqlite3* db, std::int64_t objectId) {
    SqliteStatement q(db, "SELECT \"TYPECODE\" FROM \"SYS.TYPE$\" WHERE \"OBJ#\" = ?1");
    q.bind(1, objectId);
    return q.step() ? q.text(0) : std::string();
}

void setObjectTableType(sqlite3* db, std::int64_t tableId, const std::string& type) {
    SqliteStatement(db, "UPDATE \"SYS.TAB$\" SET \"OF_TYPE\" = ?2 WHERE \"OBJ#\" = ?1").bind(1, tableId).bind(2, type).run();
}

void addNestedTableStorage(sqlite3* db, std::int64_t tableId, const std::string& column, const std::string& storeName,
                           const std::string& returnType) {
    SqliteStatement(db, "INSERT OR REPLACE INTO \"SYS.NTAB$\" (\"OBJ#\", \"COLUMN_NAME\", \"STORE_NAME\", \"RETURN_TYPE\") "
                        "VALUES (?1, ?2, ?3, ?4)")
        .bind(1, tableId).bind(2, column).bind(3, storeName).bind(4, returnType).run();
}

} // namespace engine::catalog
