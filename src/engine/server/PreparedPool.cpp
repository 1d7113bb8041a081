// Reuse of prepared statements; statements are reset and unbound when they come back.
#include "engine/server/PreparedPool.h"

#include "engine/sqlite/SqliteError.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine::server {

namespace {
constexpr std::size_t kMaxIdle = 256;
// Texts remembered with no idle statement; beyond this the empty entries are dropped.
constexpr std::size_t kMaxTexts = 4 * kMaxIdle;
}

PreparedPool::~PreparedPool() { clear(); }

PreparedPool::Entries::iterator PreparedPool::entryOf(std::string_view sql) {
    for (std::size_t i = 0; i < recentCount_; ++i)
        if (recent_[i]->first == sql) return recent_[i];
    auto it = idle_.find(sql);
    if (it != idle_.end()) {
        recent_[recentNext_] = it;
        recentNext_ = (recentNext_ + 1) % kRecent;
        recentCount_ = std::max(recentCount_, recentNext_ == 0 ? kRecent : recentNext_);
    }
    return it;
}

sqlite3_stmt* PreparedPool::take(std::string_view sql) {
    if (auto it = entryOf(sql); it != idle_.end() && !it->second.empty()) {
        sqlite3_stmt* stmt = it->second.back();
        it->second.pop_back();
        --idleCount_;
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw sqlite::oraErrorFromSqlite(db_, rc);
    }
    return stmt;
}

void PreparedPool::giveBack(std::string_view sql, sqlite3_stmt* stmt) {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (idleCount_ >= kMaxIdle) {
        sqlite3_finalize(stmt);
        return;
    }
    auto it = entryOf(sql);
    if (it == idle_.end()) {
        if (idle_.size() >= kMaxTexts) {
            recentCount_ = recentNext_ = 0;
            std::erase_if(idle_, [](const auto& entry) { return entry.second.empty(); });
        }
        it = idle_.emplace(std::string(sql), std::vector<sqlite3_stmt*>()).first;
    }
    it->second.push_back(stmt);
    ++idleCount_;
}

void PreparedPool::clear() {
    for (auto& [sql, statements] : idle_)
        for (sqlite3_stmt* stmt : statements) sqlite3_finalize(stmt);
    recentCount_ = recentNext_ = 0;
    idle_.clear();
    idleCount_ = 0;
}

} // namespace engine::server
