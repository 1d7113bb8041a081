// A prepared SQLite statement that cleans up after itself and reports failures as Oracle errors.
#pragma once

#include "engine/OraError.h"
#include "engine/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::ddl {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are 1-based, as SQLite counts them; each returns *this for chaining.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, const std::string& value);   // '' binds NULL
    SqliteStatement& bind(int index, const char* value);
    SqliteStatement& bind(int index, const std::optional<std::int64_t>& value);
    SqliteStatement& bind(int index, const std::optional<std::string>& value);
    SqliteStatement& bindNull(int index);

    bool step();    // true while a row is there
    void run();     // steps to the end
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;      // NULL reads as ""
    std::optional<std::int64_t> optionalInteger(int column) const;
    Value value(int column) const;
    int columnCount() const;
    std::string columnName(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Rows the last INSERT, UPDATE or DELETE changed.
int changedRows(sqlite3* db);

// Runs one or more statements that return no rows.
void execSql(sqlite3* db, std::string_view sql);

// The error SQLite reported, as an OraError: messages that already carry an "ORA-nnnnn"
// prefix (raised by our triggers and functions) keep their number.
OraError sqliteError(sqlite3* db);

// "Name" as an SQLite identifier, and 'text' as an SQLite string literal.
std::string quoteIdentifier(std::string_view name);
std::string quoteLiteral(std::string_view text);

} // namespace engine::ddl
