#include "engine/catalog/UniqueKeys.h"

#include "engine/sqlite/SqliteStatement.h"

#include <algorithm>

namespace engine::catalog {

UniqueKeyColumns uniqueKeyColumns(sqlite3* db) {
    sqlite::SqliteStatement s(db, R"(
        WITH keys(obj, key, name) AS (
          SELECT c."OBJ#", c."CON#", cc."NAME" FROM "SYS.CON$" c JOIN "SYS.CCOL$" cc ON cc."CON#" = c."CON#"
           WHERE c."TYPE" IN ('P', 'U') AND c."STATUS" = 'ENABLED'
          UNION ALL
          SELECT i."BO#", -i."OBJ#", ic."NAME" FROM "SYS.IND$" i JOIN "SYS.ICOL$" ic ON ic."OBJ#" = i."OBJ#"
           WHERE i."UNIQUENESS" = 'UNIQUE')
        SELECT k.obj, k.key, t.cid, t.pk
          FROM keys k JOIN "SYS.OBJ$" o ON o."OBJ#" = k.obj JOIN "SYS.USER$" u ON u."USER#" = o."OWNER#"
          JOIN pragma_table_info(coalesce(o."SQLITE_NAME", u."NAME" || '.' || o."NAME"), 'main') t ON t.name = k.name
         ORDER BY k.obj, k.key, t.cid)");
    UniqueKeyColumns keys;
    std::int64_t table = 0, key = 0;
    std::vector<int> columns;
    bool rowid = false;
    auto flush = [&] {
        // A key and the unique index behind it are one key.
        auto& known = keys[table];
        if (!columns.empty() && !(columns.size() == 1 && rowid) &&
            std::find(known.begin(), known.end(), columns) == known.end())
            known.push_back(columns);
        if (known.empty()) keys.erase(table);
        columns.clear();
    };
    while (s.step()) {
        if (s.integer(0) != table || s.integer(1) != key) {
            flush();
            table = s.integer(0);
            key = s.integer(1);
        }
        columns.push_back(static_cast<int>(s.integer(2)));
        rowid = s.integer(3) > 0;   // only the rowid key is declared PRIMARY KEY in SQLite
    }
    flush();
    return keys;
}

} // namespace engine::catalog
