// X$DB_PIPES: the live pipes as V$DB_PIPES shows them, written afresh before a query reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

// The SQLite table the rows go to; the server refreshes it before a statement reads a view over it.
inline constexpr const char* kPipeRowsTable = "SYS.X$DB_PIPES";

struct PipeRow {
    std::optional<std::int64_t> ownerId;   // none for a public pipe
    std::string name;
    bool isPrivate = false;
    std::int64_t size = 0;
};

void replacePipeRows(sqlite3* db, const std::vector<PipeRow>& pipes);

} // namespace engine::catalog
