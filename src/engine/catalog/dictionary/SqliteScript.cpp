// Plain SQLite calls for the code that builds a new database.
#include "engine/catalog/dictionary/SqliteScript.h"

#include "engine/OraError.h"

#include <sqlite3.h>

namespace engine::catalog {

void runSqliteScript(sqlite3* db, std::string_view sql, std::string_view what) {
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string detail = std::string(what) + ": " + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        throw oraError(600, "internal error: " + detail);
    }
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
    if (sqlite3_prepare_v2(db_, sql_.c_str(), static_cast<int>(sql_.size()), &stmt_, nullptr) != SQLITE_OK)
        fail("prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::string& value) {
    if (value.empty())
        sqlite3_bind_null(stmt_, index);
    else
        sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

void SqliteStatement::execute() {
    int rc = sqlite3_step(stmt_);
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE) fail("step");
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::queryInteger(std::int64_t fallback) {
    int rc = sqlite3_step(stmt_);
    std::int64_t result = fallback;
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(stmt_, 0) != SQLITE_NULL) result = sqlite3_column_int64(stmt_, 0);
    } else if (rc != SQLITE_DONE) {
        fail("step");
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return result;
}

void SqliteStatement::fail(const char* step) const {
    throw oraError(600, std::string("internal error: ") + step + " of \"" + sql_ + "\": " + sqlite3_errmsg(db_));
}

} // namespace engine::catalog
