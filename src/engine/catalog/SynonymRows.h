// SYN$: what a synonym names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::catalog {

struct SynonymTarget {
    std::string owner;
    std::string name;
    std::string link;   // empty: a local object
};

std::optional<SynonymTarget> synonymTarget(sqlite3* db, std::int64_t synonymId);

} // namespace engine::catalog
