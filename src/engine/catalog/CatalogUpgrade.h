// Brings the catalog of a database file made by an earlier version up to the one this version builds.
#pragma once

struct sqlite3;

namespace engine::catalog {

// Adds the catalog tables, columns and indexes that the file lacks, as a new file would have
// them; rows already there keep their values, and an added column reads as NULL (its default).
// Runs in one transaction at open, before anything reads the catalog.
void upgradeCatalog(sqlite3* db);

} // namespace engine::catalog
