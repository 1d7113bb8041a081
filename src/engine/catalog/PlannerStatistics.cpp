// What SQLite's planner is told about the shape of the dictionary's base tables.
#include "engine/catalog/PlannerStatistics.h"

#include "engine/sqlite/SqliteError.h"

namespace engine::catalog {

void describeCatalogShape(sqlite3* db) {
    // The first ANALYZE makes sqlite_stat1 when the file has none yet (it analyses no table);
    // the last one makes the planner read the figures written.
    sqlite::execSql(db, "ANALYZE sqlite_schema; "
                        "DELETE FROM sqlite_stat1 WHERE tbl = 'SYS.ERROR$'; "
                        "INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES "
                        "('SYS.ERROR$', 'sqlite_autoindex_SYS.ERROR$_1', '5 2 1'); "
                        "ANALYZE sqlite_schema");
}

} // namespace engine::catalog
