#include "engine/catalog/SynonymRows.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

std::optional<SynonymTarget> synonymTarget(sqlite3* db, std::int64_t synonymId) {
    sqlite::SqliteStatement s(db, "SELECT \"OWNER\", \"NAME\", \"NODE\" FROM \"SYS.SYN$\" WHERE \"OBJ#\" = ?1");
    s.bind(1, synonymId);
    if (!s.step()) return std::nullopt;
    return SynonymTarget{s.text(0), s.text(1), s.text(2)};
}

} // namespace engine::catalog
