#include "engine/catalog/ConstraintRows.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

namespace {

const char* kConstraintColumns =
    "SELECT c.\"CON#\", c.\"OWNER#\", c.\"OBJ#\", c.\"NAME\", c.\"TYPE\", c.\"SEARCH_CONDITION\", c.\"STATUS\", "
    "c.\"VALIDATED\", c.\"GENERATED\", c.\"INDEX_OBJ#\", c.\"R_CON#\", c.\"DELETE_RULE\" FROM \"SYS.CON$\" c ";

std::vector<std::string> constraintColumns(sqlite3* db, std::int64_t constraintId) {
    SqliteStatement s(db, "SELECT \"NAME\" FROM \"SYS.CCOL$\" WHERE \"CON#\" = ?1 ORDER BY \"POS#\", rowid");
    s.bind(1, constraintId);
    std::vector<std::string> columns;
    while (s.step()) columns.push_back(s.text(0));
    return columns;
}

std::vector<ConstraintRow> readConstraints(sqlite3* db, SqliteStatement& s) {
    std::vector<ConstraintRow> rows;
    while (s.step()) {
        ConstraintRow c;
        c.id = s.integer(0);
        c.ownerId = s.integer(1);
        c.tableId = s.integer(2);
        c.name = s.text(3);
        c.type = s.text(4).at(0);
        c.searchCondition = s.text(5);
        c.enabled = s.text(6) == "ENABLED";
        c.validated = s.text(7) == "VALIDATED";
        c.generatedName = s.text(8) == "GENERATED NAME";
        c.indexId = s.optionalInteger(9);
        c.referencedConstraint = s.optionalInteger(10);
        c.deleteRule = s.text(11);
        rows.push_back(std::move(c));
    }
    for (auto& c : rows) c.columns = constraintColumns(db, c.id);
    return rows;
}

} // namespace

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

std::vector<ConstraintRow> constraintsOf(sqlite3* db, std::int64_t tableId) {
    SqliteStatement s(db, std::string(kConstraintColumns) + "WHERE c.\"OBJ#\" = ?1 ORDER BY c.\"CON#\"");
    s.bind(1, tableId);
    return readConstraints(db, s);
}

std::optional<ConstraintRow> constraintById(sqlite3* db, std::int64_t constraintId) {
    SqliteStatement s(db, std::string(kConstraintColumns) + "WHERE c.\"CON#\" = ?1");
    s.bind(1, constraintId);
    auto rows = readConstraints(db, s);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<ConstraintRow> foreignKeysReferencing(sqlite3* db, std::int64_t parentTableId) {
    SqliteStatement s(db, std::string(kConstraintColumns) +
                              "JOIN \"SYS.CON$\" p ON p.\"CON#\" = c.\"R_CON#\" "
                              "WHERE c.\"TYPE\" = 'R' AND p.\"OBJ#\" = ?1 ORDER BY c.\"CON#\"");
    s.bind(1, parentTableId);
    return readConstraints(db, s);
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
