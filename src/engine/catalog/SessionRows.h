// X$SESSION: the live sessions as V$SESSION shows them, written afresh before a query reads it.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

// The SQLite table the rows go to; the server refreshes it before a statement reads a view over it.
inline constexpr const char* kSessionRowsTable = "SYS.X$SESSION";

struct SessionRow {
    std::int64_t sid = 0;
    std::int64_t serial = 0;
    std::int64_t userId = 0;
    std::string userName;
    std::string schemaName;
    std::string osUser;
    std::string machine;
    std::string terminal;
    std::string program;
    std::string status;              // ACTIVE or INACTIVE
    Value logonTime;
    std::int64_t lastCallSeconds = 0;
    std::int64_t blockGets = 0, consistentGets = 0, physicalReads = 0, blockChanges = 0, consistentChanges = 0;
    std::string clientIdentifier;
};

void replaceSessionRows(sqlite3* db, const std::vector<SessionRow>& sessions);

} // namespace engine::catalog
