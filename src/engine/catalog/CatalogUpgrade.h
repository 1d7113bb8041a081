// Brings the catalog of a database file made by an earlier version up to the one this version builds.
#pragma once

#include <memory>

struct sqlite3;

namespace engine::catalog {

using ScratchDatabase = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// The catalog's base tables as this version builds them, in an in-memory database of its own
// that only the caller sees: what a file's catalog is compared with.
ScratchDatabase currentCatalog();

// Adds the catalog tables, columns and indexes that the file lacks, as a new file would have
// them; rows already there keep their values, and an added column reads as NULL (its default).
// Runs in one transaction at open, before anything reads the catalog.
void upgradeCatalog(sqlite3* db);

} // namespace engine::catalog
