// Thin RAII wrapper over sqlite3_stmt for the catalog work of DDL.
#include "engine/ddl/SqliteStatement.h"

#include <sqlite3.h>

#include <cstdlib>

namespace engine::ddl {

OraError sqliteError(sqlite3* db) {
    std::string message = sqlite3_errmsg(db);
    if (message.size() > 10 && message.compare(0, 4, "ORA-") == 0 && message[9] == ':') {
        int code = std::atoi(message.substr(4, 5).c_str());
        return OraError(code, message);
    }
    return oraError(600, "internal error code, arguments: [sqlite], [" + message + "]");
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw sqliteError(db);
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
    if (value.empty()) return bindNull(index);
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}
SqliteStatement& SqliteStatement::bind(int index, const char* value) { return bind(index, std::string(value)); }
SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::int64_t>& value) {
    return value ? bind(index, *value) : bindNull(index);
}
SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::string>& value) {
    return value ? bind(index, *value) : bindNull(index);
}
SqliteStatement& SqliteStatement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    OraError error = sqliteError(db_);
    sqlite3_reset(stmt_);
    throw error;
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::real(int column) const { return sqlite3_column_double(stmt_, column); }
std::string SqliteStatement::text(int column) const {
    const unsigned char* p = sqlite3_column_text(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, column)) : std::string();
}
std::optional<std::int64_t> SqliteStatement::optionalInteger(int column) const {
    if (isNull(column)) return std::nullopt;
    return integer(column);
}
Value SqliteStatement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return Value::integer(integer(column));
    case SQLITE_FLOAT: return Value::real(real(column));
    case SQLITE_TEXT: return Value::text(text(column));
    case SQLITE_BLOB: {
        auto p = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
        return Value::blob(std::vector<unsigned char>(p, p + sqlite3_column_bytes(stmt_, column)));
    }
    default: return Value::null();
    }
}
int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }
std::string SqliteStatement::columnName(int column) const { return sqlite3_column_name(stmt_, column); }

int changedRows(sqlite3* db) { return sqlite3_changes(db); }

void execSql(sqlite3* db, std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        sqlite3_free(error);
        throw sqliteError(db);
    }
}

std::string quoteIdentifier(std::string_view name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

std::string quoteLiteral(std::string_view text) {
    std::string r = "'";
    for (char c : text) {
        if (c == '\'') r += '\'';
        r += c;
    }
    return r + "'";
}

} // namespace engine::ddl
