// Numbering and lookup of a session's DBMS_SQL cursors.
#include "engine/plsql/builtins/DbmsSqlCursors.h"

#include "engine/OraError.h"

namespace engine::plsql {

std::int64_t DbmsSqlCursors::open() {
    // Numbers come from a counter that only increases, so a closed cursor's number is never
    // reused. cursors_[id] default-constructs the new cursor.
    std::int64_t id = next_++;
    cursors_[id];
    return id;
}

DynamicSqlCursor& DbmsSqlCursors::get(const std::optional<std::int64_t>& id) {
    if (!id) throw oraError(1001, "invalid cursor");
    auto it = cursors_.find(*id);
    if (it == cursors_.end()) throw oraError(29471, "DBMS_SQL access denied");
    return it->second;
}

bool DbmsSqlCursors::isOpen(const std::optional<std::int64_t>& id) const {
    return id && cursors_.count(*id) > 0;
}

void DbmsSqlCursors::close(const std::optional<std::int64_t>& id) {
    get(id);
    cursors_.erase(*id);
}

} // namespace engine::plsql
