// Damaged blocks of tables in SYS.CORRUPT$ and the table's flags in SYS.TAB$.
#include "engine/catalog/BlockDamage.h"

#include "engine/OraError.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace engine::catalog {

using sqlite::SqliteStatement;

std::int64_t damageBlock(sqlite3* db, std::int64_t tableId, const std::string& sqliteName, std::int64_t fromRow,
                         std::int64_t count) {
    SqliteStatement rows(db, "SELECT min(rowid), max(rowid) FROM (SELECT rowid FROM " + sqlite::quoteIdentifier(sqliteName) +
                                 " ORDER BY rowid LIMIT ?2 OFFSET ?1)");
    rows.bind(1, fromRow - 1).bind(2, count);
    if (!rows.step() || rows.isNull(0)) return 0;
    const std::int64_t first = rows.integer(0), last = rows.integer(1);
    // The block is named after its first row, so that it keeps its number while the table lives.
    SqliteStatement record(db, "INSERT OR REPLACE INTO \"SYS.CORRUPT$\" (\"OBJ#\", \"BLOCK#\", \"FIRST_ROW\", \"LAST_ROW\") "
                               "VALUES (?1, ?2, ?2, ?3)");
    record.bind(1, tableId).bind(2, first).bind(3, last).run();
    SqliteStatement flag(db, "UPDATE \"SYS.TAB$\" SET \"CORRUPT_FROM\" = ?2 WHERE \"OBJ#\" = ?1");
    flag.bind(1, tableId).bind(2, first).run();
    return first;
}

std::vector<BlockState> damagedBlocks(sqlite3* db, std::int64_t tableId) {
    std::vector<BlockState> blocks;
    {
        // Only a table the hook damaged has blocks to read; older databases have no SYS.CORRUPT$.
        SqliteStatement flag(db, "SELECT 1 FROM \"SYS.TAB$\" WHERE \"OBJ#\" = ?1 AND \"CORRUPT_FROM\" IS NOT NULL");
        flag.bind(1, tableId);
        if (!flag.step()) return blocks;
    }
    SqliteStatement q(db, "SELECT \"BLOCK#\", \"FIRST_ROW\", \"LAST_ROW\", \"MARKED\" FROM \"SYS.CORRUPT$\" "
                          "WHERE \"OBJ#\" = ?1 ORDER BY \"FIRST_ROW\"");
    q.bind(1, tableId);
    while (q.step()) blocks.push_back({{q.integer(0), q.integer(1), q.integer(2)}, q.integer(3) != 0});
    return blocks;
}

bool markBlockCorrupt(sqlite3* db, std::int64_t tableId, std::int64_t block) {
    SqliteStatement q(db, "UPDATE \"SYS.CORRUPT$\" SET \"MARKED\" = 1 WHERE \"OBJ#\" = ?1 AND \"BLOCK#\" = ?2 AND \"MARKED\" = 0");
    q.bind(1, tableId).bind(2, block).run();
    return sqlite3_changes(db) > 0;
}

void setSkipCorrupt(sqlite3* db, std::int64_t tableId, bool skip) {
    SqliteStatement q(db, "UPDATE \"SYS.TAB$\" SET \"SKIP_CORRUPT\" = ?2 WHERE \"OBJ#\" = ?1");
    q.bind(1, tableId).bind(2, skip ? 1 : 0).run();
}

bool skipDamagedRow(sqlite3* db, std::int64_t tableId, std::int64_t block) {
    SqliteStatement q(db, "SELECT c.\"MARKED\" = 1 AND t.\"SKIP_CORRUPT\" = 1 FROM \"SYS.CORRUPT$\" c "
                          "JOIN \"SYS.TAB$\" t ON t.\"OBJ#\" = c.\"OBJ#\" WHERE c.\"OBJ#\" = ?1 AND c.\"BLOCK#\" = ?2");
    q.bind(1, tableId).bind(2, block);
    if (q.step() && q.integer(0) != 0) return true;
    throw oraError(1578, std::to_string(block));
}

void forgetDamage(sqlite3* db, std::int64_t tableId) {
    SqliteStatement flag(db, "SELECT 1 FROM \"SYS.TAB$\" WHERE \"OBJ#\" = ?1 AND \"CORRUPT_FROM\" IS NOT NULL");
    flag.bind(1, tableId);
    if (!flag.step()) return;
    sqlite::deleteRows(db, "SYS.CORRUPT$", "OBJ#", tableId);
    SqliteStatement clear(db, "UPDATE \"SYS.TAB$\" SET \"CORRUPT_FROM\" = NULL WHERE \"OBJ#\" = ?1");
    clear.bind(1, tableId).run();
}

} // namespace engine::catalog
