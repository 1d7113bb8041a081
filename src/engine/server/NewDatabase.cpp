// The parts of a new database come from the dictionary and seed modules, in this order.
#include "engine/server/NewDatabase.h"

#include "engine/catalog/CatalogSchema.h"
#include "engine/catalog/dictionary/Dictionary.h"
#include "engine/seed/Seed.h"
#include "engine/sqlite/SqliteError.h"

namespace engine::server {

void createCatalog(sqlite3* db) {
    sqlite::execSql(db, catalog::kCatalogSchemaSql);
    catalog::installDictionary(db);
    catalog::seedSystem(db);
}

} // namespace engine::server
