// LOG ERRORS: the row-by-row run and the writing of the error rows.
#include "engine/server/ErrorLoggedDml.h"

#include "engine/OraError.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/NestedSavepoint.h"
#include "engine/server/RowId.h"
#include "engine/server/SessionState.h"
#include "engine/server/StatementRunner.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace engine::server {

bool ErrorLoggedDml::run(BindSet& binds, long long& rows, std::vector<std::vector<Value>>& returned,
                         RowRejects& rejects) {
    const sql::RowPlan& plan = *statement_.rowPlan;
    const char op = statement_.verb == sql::Verb::Insert ? 'I' : statement_.verb == sql::Verb::Update ? 'U' : 'D';

    std::vector<std::vector<Value>> touched;
    {
        sqlite::SqliteStatement q(db_.connection(), plan.rowsSql);
        bindParameters(q.handle(), statement_, binds);
        const int width = q.columnCount();
        while (q.step()) {
            std::vector<Value> row;
            for (int i = 0; i < width; ++i) row.push_back(q.value(i));
            touched.push_back(std::move(row));
        }
    }
    sqlite3* db = db_.connection();
    sqlite::SqliteStatement apply(db, plan.applySql);
    std::unique_ptr<sqlite::SqliteStatement> returning;
    if (!plan.returningSql.empty()) returning = std::make_unique<sqlite::SqliteStatement>(db, plan.returningSql);
    const std::size_t n = plan.columns.size();
    auto readReturning = [&](const Value& rowid) {
        if (!returning) return;
        bindParameters(returning->handle(), statement_, binds);
        returning->bind(static_cast<int>(statement_.parameters.size()) + 1, rowid);
        if (returning->step()) {
            std::vector<Value> out;
            for (int i = 0; i < returning->columnCount(); ++i) out.push_back(returning->value(i));
            returned.push_back(std::move(out));
        }
        returning->reset();
    };
    for (const auto& row : touched) {
        if (session_.breakRequested.load()) throw oraError(1013);
        Value rowid;
        std::vector<Value> values;   // what is bound to apply; also what is logged
        if (op == 'I') {
            values.assign(row.begin(), row.begin() + n);
        } else {
            rowid = row[0];
            values.assign(row.begin() + 1 + (op == 'U' ? n : 0), row.begin() + 1 + (op == 'U' ? 2 * n : n));
        }
        NestedSavepoint savepoint(db_, session_, kRowSavepoint);
        // a deleted row's values are read before it goes
        const std::size_t returnedBefore = returned.size();
        if (op == 'D') readReturning(rowid);
        if (op == 'D') {
            apply.bind(1, rowid);
        } else {
            for (std::size_t i = 0; i < n; ++i) apply.bind(static_cast<int>(i) + 1, values[i]);
            if (op == 'U') apply.bind(static_cast<int>(n) + 1, rowid);
        }
        const int rc = sqlite3_step(apply.handle());
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            if (session_.work.conflict) {
                apply.reset();
                return false;
            }
            OraError error = dmlFailure(db, rc, statement_);
            apply.reset();
            returned.resize(returnedBefore);
            rejects.reject(error, rowid, values);
            continue;   // the savepoint undoes what the row's change began
        }
        apply.reset();
        if (op == 'I') rowid = Value::integer(sqlite3_last_insert_rowid(db));
        savepoint.release();
        ++rows;
        if (op != 'D') readReturning(rowid);
    }
    return !session_.work.conflict;
}

void writeLoggedErrors(DatabaseState& db, std::vector<LoggedError>& logged) {
    for (const auto& entry : logged) {
        sqlite::SqliteStatement insert(db.connection(), entry.insertSql);
        for (std::size_t i = 0; i < entry.values.size(); ++i) insert.bind(static_cast<int>(i) + 1, entry.values[i]);
        insert.run();
    }
    logged.clear();
}

} // namespace engine::server
