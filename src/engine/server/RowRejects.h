// The rows a LOG ERRORS statement passes over: each failed row becomes a row of the error
// logging table, until more rows failed than the reject limit allows.
#pragma once

#include "engine/Binds.h"
#include "engine/OraError.h"
#include "engine/sql/CompiledStatement.h"

#include <string>
#include <vector>

namespace engine::server {

class DatabaseState;

// A row of the error logging table, waiting to be written.
struct LoggedError {
    std::string insertSql;
    std::vector<Value> values;
};

// The savepoint each row of a LOG ERRORS statement is changed under, apart from those of the
// statements nested in it.
constexpr int kRowSavepoint = 9999;

class RowRejects {
public:
    // Reads the statement's tag and reject limit once, as the statement starts.
    RowRejects(DatabaseState& db, const sql::CompiledStatement& statement, const BindSet& binds,
               std::vector<LoggedError>& logged);

    // Keeps the failed row for the log: `rowid` is the SQLite rowid of an updated or deleted
    // row (NULL for an insert), `values` the row's columns. Throws `error` once more rows failed
    // than the reject limit allows.
    void reject(const OraError& error, const Value& rowid, const std::vector<Value>& values);

private:
    Value queryValue(DatabaseState& db, const std::string& sql, const BindSet& binds) const;

    const sql::CompiledStatement& statement_;
    std::vector<LoggedError>& logged_;
    Value tag_;
    long long limit_ = -1;   // UNLIMITED
    long long failed_ = 0;
};

} // namespace engine::server
