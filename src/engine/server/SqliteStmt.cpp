// Prepared statements of the server's bookkeeping queries.
#include "engine/server/SqliteStmt.h"

#include "engine/server/SqliteError.h"

#include <sqlite3.h>

namespace engine::server {

SqliteStmt::SqliteStmt(sqlite3* db, std::string_view sql) : db_(db) {
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) throw oraErrorFromSqlite(db, rc);
}

SqliteStmt::~SqliteStmt() { sqlite3_finalize(stmt_); }

SqliteStmt& SqliteStmt::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqliteStmt& SqliteStmt::bind(int index, const std::string& value) {
    bindValue(stmt_, index, Value::text(value));
    return *this;
}

SqliteStmt& SqliteStmt::bind(int index, const Value& value) {
    bindValue(stmt_, index, value);
    return *this;
}

SqliteStmt& SqliteStmt::bindBlob(int index, const std::vector<unsigned char>& bytes) {
    sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStmt::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    OraError error = oraErrorFromSqlite(db_, rc);
    sqlite3_reset(stmt_);
    throw error;
}

void SqliteStmt::run() {
    while (step()) {
    }
}

void SqliteStmt::reset() { sqlite3_reset(stmt_); }

bool SqliteStmt::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::int64_t SqliteStmt::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStmt::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStmt::text(int column) const {
    auto* p = sqlite3_column_text(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, column)) : std::string();
}

Value SqliteStmt::value(int column) const { return columnValue(stmt_, column); }
int SqliteStmt::columnCount() const { return sqlite3_column_count(stmt_); }

void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    const auto& s = value.storage();
    if (std::holds_alternative<std::int64_t>(s)) {
        sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(s));
    } else if (std::holds_alternative<double>(s)) {
        sqlite3_bind_double(stmt, index, std::get<double>(s));
    } else if (std::holds_alternative<std::string>(s)) {
        const auto& t = std::get<std::string>(s);
        if (t.empty()) sqlite3_bind_null(stmt, index);
        else sqlite3_bind_text64(stmt, index, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (std::holds_alternative<Blob>(s)) {
        const auto& b = std::get<Blob>(s).bytes;
        sqlite3_bind_blob64(stmt, index, b.data(), b.size(), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(stmt, index);
    }
}

Value columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return Value::integer(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: return Value::real(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return Value::text(std::string(p, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_BLOB: {
        auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
        int n = sqlite3_column_bytes(stmt, column);
        return Value::blob(std::vector<unsigned char>(p, p + n));
    }
    default: return Value::null();
    }
}

} // namespace engine::server
