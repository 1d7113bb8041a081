// Installs the data dictionary of a new database: SYS.DUAL and the ALL_, DBA_, USER_ and V$
// views over the catalog's base tables, each registered as a SYS object with a public synonym.
#pragma once

struct sqlite3;

namespace engine::catalog {

// Runs once, on a database whose base tables (kCatalogSchemaSql) exist and are empty.
// Plain SQLite; the views call the ORA_ functions (ORA_UID() ...) only when they are read.
// Throws OraError (ORA-00600) when a statement of its own fails.
//
// V$VERSION shows the PROPS$ rows named BANNER, BANNER_2, BANNER_3 ... in that order;
// V$INSTANCE.LOGINS is RESTRICTED while PROPS$ RESTRICTED is 'YES'.
void installDictionary(sqlite3* db);

// On a file an earlier version made: adds the dictionary views, helper views and system-table
// entries the file lacks, and rebuilds each view whose definition this version changed, in one
// transaction. Returns how many it added or rebuilt; a file already in step is left untouched.
int upgradeDictionary(sqlite3* db);

} // namespace engine::catalog
