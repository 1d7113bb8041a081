#include "engine/sqlite/RowidKey.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::sqlite {

std::string rowidKeyColumn(sqlite3* db, const std::string& schema, const std::string& table) {
    // SQLite makes a key the rowid only when it is the one key column and declared exactly INTEGER.
    SqliteStatement q(db, "SELECT max(name), count(*), max(upper(type)) FROM pragma_table_info(?1, ?2) WHERE pk > 0");
    q.bind(1, table).bind(2, schema);
    if (!q.step() || q.integer(1) != 1 || q.text(2) != "INTEGER") return {};
    return q.text(0);
}

} // namespace engine::sqlite
