// The compiler settings a stored unit was last compiled with (SETTINGS$), which the
// USER_PLSQL_OBJECT_SETTINGS view shows and an automatic recompilation reuses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::catalog {

// Records the settings of a compilation with `ccflags` as PLSQL_CCFLAGS; the other settings
// are the ones this server compiles with. A database file older than SETTINGS$ records nothing.
void storeUnitSettings(sqlite3* db, std::int64_t objectId, const std::string& ccflags);
// The PLSQL_CCFLAGS the unit was compiled with; nullopt when none is recorded.
std::optional<std::string> unitCcflags(sqlite3* db, std::int64_t objectId);
void deleteUnitSettings(sqlite3* db, std::int64_t objectId);

} // namespace engine::catalog
