// Thin RAII wrapper over sqlite3_stmt for the engine's own bookkeeping and catalog statements.
#include "engine/sqlite/SqliteStatement.h"

#include "engine/sqlite/SqliteQuote.h"

#include <sqlite3.h>

#include <climits>

namespace engine::sqlite {

namespace {

// A function reads its text arguments through sqlite3_value_text(), which wants the text ended by
// a NUL: SQLite copies a text it was handed by length alone once more, for every such read (every
// row, for a bind or a nested function's result). Text without a NUL of its own is handed over
// with its terminator (a negative length), so that SQLite keeps it terminated.
bool terminable(const std::string& text) {
    return text.size() < static_cast<std::size_t>(INT_MAX) && text.find('\0') == std::string::npos;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, OnFailure onFailure)
    : db_(db), onFailure_(onFailure) {
    if (onFailure_ == OnFailure::InternalError) sql_ = std::string(sql);
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail("prepare", rc);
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
SqliteStatement& SqliteStatement::bind(int index, const Value& value) {
    bindValue(stmt_, index, value);
    return *this;
}
SqliteStatement& SqliteStatement::bindBlob(int index, const std::vector<unsigned char>& bytes) {
    sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    return *this;
}
SqliteStatement& SqliteStatement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail("step", rc);
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() { sqlite3_reset(stmt_); }

void SqliteStatement::execute() {
    run();
    clear();
}

std::int64_t SqliteStatement::queryInteger(std::int64_t fallback) {
    std::int64_t result = fallback;
    if (step() && !isNull(0)) result = integer(0);
    clear();
    return result;
}

void SqliteStatement::clear() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::fail(const char* step, int resultCode) const {
    // The message is read before the reset, which may replace it.
    OraError error = onFailure_ == OnFailure::InternalError
                         ? oraError(600, std::string("internal error: ") + step + " of \"" + sql_ + "\": " +
                                             sqlite3_errmsg(db_))
                         : oraErrorFromSqlite(db_, resultCode);
    sqlite3_reset(stmt_);
    throw error;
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
Value SqliteStatement::value(int column) const { return columnValue(stmt_, column); }
int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }
std::string SqliteStatement::columnName(int column) const { return sqlite3_column_name(stmt_, column); }

int changedRows(sqlite3* db) { return sqlite3_changes(db); }

void deleteRows(sqlite3* db, std::string_view table, std::string_view column, std::int64_t id) {
    SqliteStatement s(db, "DELETE FROM " + quoteIdentifier(table) + " WHERE " + quoteIdentifier(column) + " = ?1");
    s.bind(1, id);
    s.run();
}

void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    const auto& s = value.storage();
    if (std::holds_alternative<std::int64_t>(s)) {
        sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(s));
    } else if (std::holds_alternative<double>(s)) {
        sqlite3_bind_double(stmt, index, std::get<double>(s));
    } else if (std::holds_alternative<std::string>(s)) {
        const auto& t = std::get<std::string>(s);
        if (t.empty()) sqlite3_bind_null(stmt, index);
        else if (terminable(t)) sqlite3_bind_text(stmt, index, t.c_str(), -1, SQLITE_TRANSIENT);
        else sqlite3_bind_text64(stmt, index, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (std::holds_alternative<Blob>(s)) {
        const auto& b = std::get<Blob>(s).bytes;
        sqlite3_bind_blob64(stmt, index, b.data(), b.size(), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(stmt, index);
    }
}

ValueRef columnRef(sqlite3_stmt* stmt, int column) {
    // One column lookup, then the value's own accessors: the column_* calls look the column up
    // and check for an allocation failure each time, which shows in every fetched row.
    sqlite3_value* v = sqlite3_column_value(stmt, column);
    ValueRef r;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        r.kind = ValueRef::Kind::Integer;
        r.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        r.kind = ValueRef::Kind::Real;
        r.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT: {
        auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        std::size_t n = static_cast<std::size_t>(sqlite3_value_bytes(v));
        // '' is NULL, as in Oracle
        if (n > 0) {
            r.kind = ValueRef::Kind::Text;
            r.bytes = std::string_view(p, n);
        }
        break;
    }
    case SQLITE_BLOB: {
        auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        r.kind = ValueRef::Kind::Blob;
        r.bytes = std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v)));
        break;
    }
    default: break;
    }
    return r;
}

Value columnValue(sqlite3_stmt* stmt, int column) { return Value::of(columnRef(stmt, column)); }

void setResult(sqlite3_context* ctx, const Value& value) {
    const auto& s = value.storage();
    if (std::holds_alternative<std::int64_t>(s)) sqlite3_result_int64(ctx, std::get<std::int64_t>(s));
    else if (std::holds_alternative<double>(s)) sqlite3_result_double(ctx, std::get<double>(s));
    else if (std::holds_alternative<std::string>(s)) {
        const auto& t = std::get<std::string>(s);
        if (terminable(t)) sqlite3_result_text(ctx, t.c_str(), -1, SQLITE_TRANSIENT);
        else sqlite3_result_text64(ctx, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (std::holds_alternative<Blob>(s)) {
        const auto& b = std::get<Blob>(s).bytes;
        sqlite3_result_blob64(ctx, b.data(), b.size(), SQLITE_TRANSIENT);
    } else sqlite3_result_null(ctx);
}

Value valueOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return Value::real(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return Value::text(std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB: {
        auto* p = static_cast<const unsigned char*>(sqlite3_value_blob(v));
        return Value::blob(std::vector<unsigned char>(p, p + sqlite3_value_bytes(v)));
    }
    default: return Value::null();
    }
}

} // namespace engine::sqlite
