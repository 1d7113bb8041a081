// SQLite's process-wide settings.
#include "engine/sqlite/SqliteLibrary.h"

#include <sqlite3.h>

#include <mutex>

namespace engine::sqlite {

void configureLibrary() {
    static std::once_flag configured;
    std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

} // namespace engine::sqlite
