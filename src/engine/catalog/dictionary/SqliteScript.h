// Plain SQLite calls for the code that builds a new database: scripts and prepared statements
// whose failures become OraErrors naming what was being built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::catalog {

// Runs every statement of `sql`. Throws ORA-00600 with SQLite's message and `what`.
void runSqliteScript(sqlite3* db, std::string_view sql, std::string_view what);

// One prepared statement with positional binds (1-based), reset after each step.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, const std::string& value);  // '' binds NULL
    SqliteStatement& bindNull(int index);

    // Runs a statement that returns no rows, then clears its binds for the next run.
    void execute();
    // Runs a query and returns its first column of the first row, or `fallback` without a row.
    std::int64_t queryInteger(std::int64_t fallback);

private:
    void fail(const char* step) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

} // namespace engine::catalog
