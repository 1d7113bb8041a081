#include "engine/catalog/CatalogFile.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

FileContents fileContents(sqlite3* db) {
    sqlite::SqliteStatement q(db, "SELECT count(*), coalesce(sum(name = 'SYS.OBJ$'), 0) FROM sqlite_master WHERE type = 'table'");
    q.step();
    if (q.integer(1) > 0) return FileContents::Catalog;
    return q.integer(0) > 0 ? FileContents::Foreign : FileContents::Empty;
}

} // namespace engine::catalog
