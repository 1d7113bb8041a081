#include "engine/catalog/ConstraintRows.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

void addConstraint(sqlite3* db, const ConstraintRow& c) {
    SqliteStatement con(db,
                        "INSERT INTO \"SYS.CON$\" (\"CON#\", \"OWNER#\", \"NAME\", \"TYPE\", \"OBJ#\", \"R_CON#\", "
                        "\"SEARCH_CONDITION\", \"STATUS\", \"VALIDATED\", \"DELETE_RULE\", \"GENERATED\", \"INDEX_OBJ#\") "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    con.bind(1, c.id).bind(2, c.ownerId).bind(3, c.name).bind(4, std::string(1, c.type));
    con.bind(5, c.tableId).bind(6, c.referencedConstraint).bind(7, c.searchCondition);
    con.bind(8, c.enabled ? "ENABLED" : "DISABLED").bind(9, c.validated ? "VALIDATED" : "NOT VALIDATED");
    con.bind(10, c.type == 'R' ? c.deleteRule : std::string());
    con.bind(11, c.generatedName ? "GENERATED NAME" : "USER NAME").bind(12, c.indexId);
    con.run();
    bool positioned = c.type != 'C';
    SqliteStatement col(db, "INSERT INTO \"SYS.CCOL$\" (\"CON#\", \"OBJ#\", \"NAME\", \"POS#\") VALUES (?1, ?2, ?3, ?4)");
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
        col.reset();
        col.bind(1, c.id).bind(2, c.tableId).bind(3, c.columns[i]);
        if (positioned) col.bind(4, static_cast<std::int64_t>(i + 1));
        col.run();
    }
}

void setConstraintIndex(sqlite3* db, std::int64_t constraintId, std::optional<std::int64_t> indexId) {
    SqliteStatement s(db, "UPDATE \"SYS.CON$\" SET \"INDEX_OBJ#\" = ?2 WHERE \"CON#\" = ?1");
    s.bind(1, constraintId).bind(2, indexId);
    s.run();
}

void setConstraintState(sqlite3* db, std::int64_t constraintId, bool enabled, bool validated) {
    SqliteStatement s(db, "UPDATE \"SYS.CON$\" SET \"STATUS\" = ?2, \"VALIDATED\" = ?3 WHERE \"CON#\" = ?1");
    s.bind(1, constraintId).bind(2, enabled ? "ENABLED" : "DISABLED");
    s.bind(3, enabled && validated ? "VALIDATED" : "NOT VALIDATED");
    s.run();
}

void refreshNullability(sqlite3* db, std::int64_t tableId) {
    SqliteStatement s(db,
                      "UPDATE \"SYS.COL$\" SET \"NULLABLE\" = CASE WHEN EXISTS ("
                      " SELECT 1 FROM \"SYS.CON$\" c JOIN \"SYS.CCOL$\" k ON k.\"CON#\" = c.\"CON#\""
                      " WHERE c.\"OBJ#\" = ?1 AND k.\"NAME\" = \"SYS.COL$\".\"NAME\" AND c.\"STATUS\" = 'ENABLED'"
                      " AND (c.\"TYPE\" = 'P' OR (c.\"TYPE\" = 'C' AND c.\"SEARCH_CONDITION\" = '\"' || k.\"NAME\" || '\" IS NOT NULL'))"
                      ") THEN 0 ELSE 1 END WHERE \"OBJ#\" = ?1");
    s.bind(1, tableId);
    s.run();
}

} // namespace engine::catalog
