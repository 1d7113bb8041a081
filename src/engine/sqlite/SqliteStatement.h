// A prepared SQLite statement that is finalized when it goes out of scope and reports failures as Oracle errors.
#pragma once

#include "engine/OraError.h"
#include "engine/Value.h"
#include "engine/sqlite/SqliteError.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

namespace engine::sqlite {

// What a failure of the statement becomes.
enum class OnFailure {
    // The error a client sees (oraErrorFromSqlite): our functions' and triggers' ORA- errors keep
    // their number, a break is ORA-01013. For work done on behalf of a client's statement.
    MapError,
    // ORA-00600 naming the step and the statement text: for building a new database, where no
    // client statement is involved and any failure is a fault of ours.
    InternalError,
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql, OnFailure onFailure = OnFailure::MapError);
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
    SqliteStatement& bind(int index, const Value& value);
    // Any other whole number binds as an integer (an int would otherwise be as near to double).
    template <std::integral T>
    SqliteStatement& bind(int index, T value) { return bind(index, static_cast<std::int64_t>(value)); }
    SqliteStatement& bindBlob(int index, const std::vector<unsigned char>& bytes);
    SqliteStatement& bindNull(int index);

    bool step();    // true while a row is there; a failure resets the statement and throws
    void run();     // steps to the end
    void reset();   // back to the start; the binds stay

    // Runs a statement that returns no rows, then resets it and clears its binds for the next run.
    void execute();
    // Runs a query and returns its first column of the first row, or `fallback` without a row
    // (or with NULL there); resets and clears the binds like execute().
    std::int64_t queryInteger(std::int64_t fallback);

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;      // NULL reads as ""
    std::optional<std::int64_t> optionalInteger(int column) const;
    Value value(int column) const;
    int columnCount() const;
    std::string columnName(int column) const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    [[noreturn]] void fail(const char* step, int resultCode) const;
    void clear();

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    OnFailure onFailure_;
    std::string sql_;   // kept only where a failure names the statement
};

// Rows the last INSERT, UPDATE or DELETE changed.
int changedRows(sqlite3* db);
// Deletes the rows of `table` whose `column` holds `id` (a dictionary row keyed by a number).
void deleteRows(sqlite3* db, std::string_view table, std::string_view column, std::int64_t id);

// Binds a value into any prepared statement, by SQLite's storage rules ('' binds NULL).
void bindValue(sqlite3_stmt* stmt, int index, const Value& value);
// Reads a column as the value SQLite holds.
Value columnValue(sqlite3_stmt* stmt, int column);
// The same without a copy: valid until the statement steps on.
ValueRef columnRef(sqlite3_stmt* stmt, int column);
// Reads a function argument or a hook's old or new column as the value SQLite holds.
Value valueOf(sqlite3_value* value);
// A registered function's or a virtual table column's result, as `value` holds it.
void setResult(sqlite3_context* context, const Value& value);

} // namespace engine::sqlite
