// SETTINGS$ rows, one per parameter and unit, named in lower case as Oracle's view has them.
#include "engine/catalog/UnitSettings.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

namespace {

bool haveSettings(sqlite3* db) {
    SqliteStatement q(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SYS.SETTINGS$'");
    return q.step();
}

} // namespace

void storeUnitSettings(sqlite3* db, std::int64_t objectId, const std::string& ccflags) {
    if (!haveSettings(db)) return;
    deleteUnitSettings(db, objectId);
    const std::pair<const char*, std::string> settings[] = {
        {"plsql_optimize_level", "2"},          {"plsql_code_type", "INTERPRETED"},
        {"plsql_debug", "FALSE"},               {"plsql_warnings", "DISABLE:ALL"},
        {"nls_length_semantics", "BYTE"},       {"plsql_ccflags", ccflags},
        {"plscope_settings", "IDENTIFIERS:NONE"}};
    SqliteStatement insert(db, "INSERT INTO \"SYS.SETTINGS$\" (\"OBJ#\", \"PARAM\", \"VALUE\") VALUES (?1, ?2, ?3)");
    for (const auto& [param, value] : settings) {
        insert.reset();
        insert.bind(1, objectId).bind(2, std::string(param));
        if (value.empty()) insert.bindNull(3);
        else insert.bind(3, value);
        insert.run();
    }
}

std::optional<std::string> unitCcflags(sqlite3* db, std::int64_t objectId) {
    if (!haveSettings(db)) return std::nullopt;
    SqliteStatement q(db, "SELECT \"VALUE\" FROM \"SYS.SETTINGS$\" WHERE \"OBJ#\" = ?1 AND \"PARAM\" = 'plsql_ccflags'");
    q.bind(1, objectId);
    if (!q.step()) return std::nullopt;
    return q.isNull(0) ? std::string() : q.text(0);
}

void deleteUnitSettings(sqlite3* db, std::int64_t objectId) {
    if (!haveSettings(db)) return;
    SqliteStatement q(db, "DELETE FROM \"SYS.SETTINGS$\" WHERE \"OBJ#\" = ?1");
    q.bind(1, objectId).run();
}

} // namespace engine::catalog
