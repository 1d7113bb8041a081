// The DBMS_SQL cursors one session has open, by the numbers OPEN_CURSOR handed out.
#pragma once

#include "engine/plsql/builtins/DynamicSqlCursor.h"

#include <cstdint>
#include <map>
#include <optional>

namespace engine::plsql {

class DbmsSqlCursors {
public:
    std::int64_t open();
    // ORA-01001 for a NULL number, ORA-29471 for one this session has no open cursor under.
    DynamicSqlCursor& get(const std::optional<std::int64_t>& id);
    bool isOpen(const std::optional<std::int64_t>& id) const;
    void close(const std::optional<std::int64_t>& id);

private:
    std::map<std::int64_t, DynamicSqlCursor> cursors_;
    std::int64_t next_ = 1;
};

} // namespace engine::plsql
