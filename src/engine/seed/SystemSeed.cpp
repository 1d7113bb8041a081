// Fills the system part of a new database in one SQLite savepoint.
#include "engine/seed/SystemSeed.h"

#include "engine/catalog/dictionary/SqliteScript.h"
#include "engine/seed/SeedAccounts.h"
#include "engine/seed/SeedServerSettings.h"
#include "engine/seed/SeedStorage.h"

#include <sqlite3.h>

namespace engine::seed {

void seedSystem(sqlite3* db) {
    using catalog::runSqliteScript;
    runSqliteScript(db, "SAVEPOINT seed_system", "system seed");
    try {
        runSqliteScript(db, kSeedAccountsSql, "accounts");
        runSqliteScript(db, kSeedStorageSql, "storage");
        runSqliteScript(db, kSeedServerSettingsSql, "server settings");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO seed_system; RELEASE seed_system", nullptr, nullptr, nullptr);
        throw;
    }
    runSqliteScript(db, "RELEASE seed_system", "system seed");
}

} // namespace engine::seed
