// Reuse of prepared statements; statements are reset and unbound when they come back.
#include "engine/server/PreparedPool.h"

#include "engine/server/SqliteError.h"

#include <sqlite3.h>

namespace engine::server {

namespace {
constexpr std::size_t kMaxIdle = 256;
}

PreparedPool::~PreparedPool() { clear(); }

sqlite3_stmt* PreparedPool::take(const std::string& sql) {
    if (auto it = idle_.find(sql); it != idle_.end()) {
        sqlite3_stmt* stmt = it->second;
        idle_.erase(it);
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw oraErrorFromSqlite(db_, rc);
    }
    return stmt;
}

void PreparedPool::giveBack(const std::string& sql, sqlite3_stmt* stmt) {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (idle_.size() >= kMaxIdle) {
        sqlite3_finalize(stmt);
        return;
    }
    idle_.emplace(sql, stmt);
}

void PreparedPool::clear() {
    for (auto& [sql, stmt] : idle_) sqlite3_finalize(stmt);
    idle_.clear();
}

} // namespace engine::server
