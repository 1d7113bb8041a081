#include "engine/server/RowRejects.h"

#include "engine/server/DatabaseState.h"
#include "engine/server/RowId.h"
#include "engine/server/StatementRunner.h"
#include "engine/sqlite/SqliteStatement.h"

#include <cmath>

namespace engine::server {

RowRejects::RowRejects(DatabaseState& db, const sql::CompiledStatement& statement, const BindSet& binds,
                       std::vector<LoggedError>& logged)
    : statement_(statement), logged_(logged) {
    const sql::ErrorLog& log = *statement.errorLog;
    if (!log.tagSql.empty()) tag_ = queryValue(db, log.tagSql, binds);
    if (!log.limitSql.empty()) {
        Value v = queryValue(db, log.limitSql, binds);
        if (v.isNull()) throw oraError(1722);
        limit_ = static_cast<long long>(std::floor(v.asReal()));
    }
}

Value RowRejects::queryValue(DatabaseState& db, const std::string& sql, const BindSet& binds) const {
    sqlite::SqliteStatement q(db.connection(), sql);
    bindParameters(q.handle(), statement_, binds);
    return q.step() ? q.value(0) : Value::null();
}

void RowRejects::reject(const OraError& error, const Value& rowid, const std::vector<Value>& values) {
    const char op = statement_.verb == sql::Verb::Insert ? 'I' : statement_.verb == sql::Verb::Update ? 'U' : 'D';
    LoggedError entry;
    entry.insertSql = statement_.errorLog->insertSql;
    entry.values = {Value::integer(error.code()), Value::text(error.message()),
                    op == 'I' || rowid.isNull() || !statement_.targetObject
                        ? Value::null()
                        : Value::text(encodeRowId(*statement_.targetObject, rowid.asInteger())),
                    Value::text(std::string(1, op)), tag_};
    entry.values.insert(entry.values.end(), values.begin(), values.end());
    logged_.push_back(std::move(entry));
    if (limit_ >= 0 && ++failed_ > limit_) throw error;
}

} // namespace engine::server
