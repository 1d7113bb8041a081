// Fills the system part of a new database in one SQLite savepoint.
#include "engine/catalog/seed/SystemSeed.h"

#include "engine/catalog/seed/SeedAccounts.h"
#include "engine/catalog/seed/SeedServerSettings.h"
#include "engine/catalog/seed/SeedStorage.h"
#include "engine/sqlite/SqliteError.h"

#include <sqlite3.h>

namespace engine::catalog {

void seedSystem(sqlite3* db) {
    using sqlite::runScript;
    runScript(db, "SAVEPOINT seed_system", "system seed");
    try {
        runScript(db, kSeedAccountsSql, "accounts");
        runScript(db, kSeedStorageSql, "storage");
        runScript(db, kSeedServerSettingsSql, "server settings");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO seed_system; RELEASE seed_system", nullptr, nullptr, nullptr);
        throw;
    }
    runScript(db, "RELEASE seed_system", "system seed");
}

} // namespace engine::catalog
