// Idle prepared SQLite statements by their SQL, so a repeated statement is not prepared again.
#pragma once

#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::server {

// Used with the statement lock held; a statement taken out belongs to its user until given back.
class PreparedPool {
public:
    ~PreparedPool();
    void attach(sqlite3* db) { db_ = db; }
    sqlite3_stmt* take(const std::string& sql);   // throws the mapped OraError
    void giveBack(const std::string& sql, sqlite3_stmt* stmt);
    void clear();   // finalizes the idle statements

private:
    sqlite3* db_ = nullptr;
    std::multimap<std::string, sqlite3_stmt*> idle_;
};

} // namespace engine::server
