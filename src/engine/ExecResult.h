// What running one statement gives back to its caller, whichever layer runs it.
#pragma once

#include "engine/Cursor.h"

#include <memory>

namespace engine {

enum class StatementKind { Query, Dml, PlSql, Ddl, Other };

struct ExecResult {
    StatementKind kind = StatementKind::Other;
    long long rowsProcessed = 0;      // rows inserted, updated or deleted; 0 for the rest
    std::unique_ptr<Cursor> cursor;   // for queries: the rows, read as the client fetches
};

} // namespace engine
