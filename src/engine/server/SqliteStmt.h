// A prepared SQLite statement of the server's own bookkeeping, finalized when it goes out of scope.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::server {

class SqliteStmt {
public:
    SqliteStmt(sqlite3* db, std::string_view sql);
    ~SqliteStmt();
    SqliteStmt(const SqliteStmt&) = delete;
    SqliteStmt& operator=(const SqliteStmt&) = delete;

    // 1-based, as SQLite counts parameters.
    SqliteStmt& bind(int index, std::int64_t value);
    SqliteStmt& bind(int index, const std::string& value);   // '' binds NULL
    SqliteStmt& bind(int index, const Value& value);
    SqliteStmt& bindBlob(int index, const std::vector<unsigned char>& bytes);

    bool step();   // true while there is a row; throws the mapped OraError
    void run();    // steps to the end
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;   // NULL reads as ""
    Value value(int column) const;
    int columnCount() const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds a value into any prepared statement, by SQLite's storage rules.
void bindValue(sqlite3_stmt* stmt, int index, const Value& value);
// Reads a column as the value SQLite holds.
Value columnValue(sqlite3_stmt* stmt, int column);

} // namespace engine::server
