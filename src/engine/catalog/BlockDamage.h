// Damaged blocks of tables: a test hook damages them, reads fail on them, and DBMS_REPAIR marks
// them and lets scans skip them. Kept in SYS.CORRUPT$, with the table's flags in SYS.TAB$.
#pragma once

#include "engine/catalog/SchemaLookup.h"

#include <cstdint>
#include <vector>

struct sqlite3;

namespace engine::catalog {

struct BlockState {
    DamagedBlock block;
    bool marked = false;
};

// Damages `count` rows of the table from its `fromRow`-th row (1-based, in rowid order) as one
// block and returns the block's number. Fewer rows than that damage the rows there are; none at
// all damages nothing and returns 0.
std::int64_t damageBlock(sqlite3* db, std::int64_t tableId, const std::string& sqliteName, std::int64_t fromRow,
                         std::int64_t count);

// The table's damaged blocks, in rowid order (none for a database older than them).
std::vector<BlockState> damagedBlocks(sqlite3* db, std::int64_t tableId);

// Marks a damaged block corrupt; false when it was marked already or is not damaged.
bool markBlockCorrupt(sqlite3* db, std::int64_t tableId, std::int64_t block);

// Whether scans pass over the table's marked blocks (ALL_TABLES.SKIP_CORRUPT).
void setSkipCorrupt(sqlite3* db, std::int64_t tableId, bool skip);

// Reading a row of `block`: true when the scan passes over it (marked, with skipping on);
// otherwise the read fails with ORA-01578.
bool skipDamagedRow(sqlite3* db, std::int64_t tableId, std::int64_t block);

// TRUNCATE gives the table new, sound storage.
void forgetDamage(sqlite3* db, std::int64_t tableId);

} // namespace engine::catalog
