#include "engine/catalog/TypeRows.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

void deleteTypeRow(sqlite3* db, std::int64_t objectId) {
    SqliteStatement(db, "DELETE FROM \"SYS.TYPE$\" WHERE \"OBJ#\" = ?1").bind(1, objectId).run();
}

void storeTypeRow(sqlite3* db, std::int64_t objectId, const TypeRow& row) {
    SqliteStatement s(db, "INSERT INTO \"SYS.TYPE$\" (\"OBJ#\", \"TYPECODE\", \"COLL_TYPE\", \"UPPER_BOUND\", "
                          "\"ELEM_TYPE_OWNER\", \"ELEM_TYPE_NAME\", \"LENGTH\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.bind(1, objectId).bind(2, row.typeCode).bind(3, row.collType).bind(4, row.upperBound).bind(5, row.elementOwner)
        .bind(6, row.elementName).bind(7, row.length).run();
}

} // namespace engine::catalog
