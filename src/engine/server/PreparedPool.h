// Idle prepared SQLite statements by their SQL, so a repeated statement is not prepared again.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::server {

// Used with the statement lock held; a statement taken out belongs to its user until given back.
class PreparedPool {
public:
    ~PreparedPool();
    void attach(sqlite3* db) { db_ = db; }
    sqlite3_stmt* take(std::string_view sql);   // throws the mapped OraError
    void giveBack(std::string_view sql, sqlite3_stmt* stmt);
    void clear();   // finalizes the idle statements

private:
    using Entries = std::map<std::string, std::vector<sqlite3_stmt*>, std::less<>>;
    Entries::iterator entryOf(std::string_view sql);

    sqlite3* db_ = nullptr;
    // The idle statements of each SQL text. An entry stays when its last statement is taken, so
    // that running a statement again neither allocates nor copies its text.
    Entries idle_;
    std::size_t idleCount_ = 0;
    // The entries used last: a loop runs the same few statements over and over, and one equal
    // comparison of the text is cheaper than a walk down the tree of long, alike texts.
    static constexpr std::size_t kRecent = 8;
    std::array<Entries::iterator, kRecent> recent_{};
    std::size_t recentCount_ = 0;
    std::size_t recentNext_ = 0;
};

// A statement taken from the pool for one use, given back (reset, binds cleared) however the
// use ends.
class PooledStatement {
public:
    PooledStatement(PreparedPool& pool, std::string_view sql) : pool_(pool), sql_(sql), stmt_(pool.take(sql)) {}
    ~PooledStatement() { pool_.giveBack(sql_, stmt_); }
    PooledStatement(const PooledStatement&) = delete;
    PooledStatement& operator=(const PooledStatement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    PreparedPool& pool_;
    std::string_view sql_;
    sqlite3_stmt* stmt_;
};

} // namespace engine::server
