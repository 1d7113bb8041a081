// PROPS$ (the database's own properties: BANNER, RESTRICTED, NEXT_SID, ...) and PARAMETER$ (the
// server's settings as ALTER SYSTEM leaves them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::catalog {

std::optional<std::string> property(sqlite3* db, const std::string& name);
void setProperty(sqlite3* db, const std::string& name, const std::string& value);
void deleteProperty(sqlite3* db, const std::string& name);
void setParameter(sqlite3* db, const std::string& name, const std::string& value);

// Test hook: reads of `owner`.`table` from row `fromRow` on fail as on a damaged block.
void markTableCorrupt(sqlite3* db, const std::string& owner, const std::string& table, std::int64_t fromRow);

} // namespace engine::catalog
