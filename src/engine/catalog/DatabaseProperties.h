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
std::optional<std::string> parameter(sqlite3* db, const std::string& name);   // none when unset
// The kind of value a server setting takes (PARAMETER$.TYPE); none for an unknown setting.
std::optional<int> parameterType(sqlite3* db, const std::string& name);

} // namespace engine::catalog
