// DML runs inside a SQLite savepoint: on failure only the statement's own changes go, on a
// lock conflict the statement is undone, the lock waited out, and the statement run again.
#include "engine/server/StatementRunner.h"

#include "engine/OraError.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/QueryCursor.h"
#include "engine/server/SessionState.h"
#include "engine/server/UndoLog.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace engine::server {

namespace {

constexpr const char* kBegin = "SAVEPOINT \"ORA$STMT\"";
constexpr const char* kRelease = "RELEASE \"ORA$STMT\"";
constexpr const char* kUndo = "ROLLBACK TO \"ORA$STMT\"";

void runPooled(DatabaseState& db, const char* sql) {
    sqlite3_stmt* stmt = db.prepared().take(sql);
    int rc = sqlite3_step(stmt);
    db.prepared().giveBack(sql, stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw sqlite::oraErrorFromSqlite(db.connection(), rc);
}

struct Pooled {
    DatabaseState& db;
    const std::string& sql;
    sqlite3_stmt* stmt;
    Pooled(DatabaseState& d, const std::string& s) : db(d), sql(s), stmt(d.prepared().take(s)) {}
    ~Pooled() { db.prepared().giveBack(sql, stmt); }
};

} // namespace

void bindParameters(sqlite3_stmt* stmt, const sql::CompiledStatement& statement, const BindSet& binds) {
    int index = 1;
    for (const auto& p : statement.parameters) {
        const BindVariable* b = binds.find(p.bindName);
        if (!b) throw oraError(1008);
        sqlite::bindValue(stmt, index++, b->value);
    }
}

ExecResult StatementRunner::run(std::shared_ptr<const sql::CompiledStatement> statement, BindSet& binds) {
    ExecResult result;
    result.kind = statement->kind;
    if (statement->verb == sql::Verb::Select) {
        auto cursor = std::make_unique<QueryCursor>(db_, session_, statement);
        cursor->open(binds);
        if (statement->forUpdate || !statement->links.empty()) session_.inTransaction = true;
        result.cursor = std::move(cursor);
        return result;
    }
    result.rowsProcessed = runDml(*statement, binds);
    return result;
}

long long StatementRunner::runDml(const sql::CompiledStatement& statement, BindSet& binds) {
    for (;;) {
        long long rows = 0;
        if (tryDml(statement, binds, rows)) {
            session_.inTransaction = true;
            session_.io.blockGets += rows + 1;
            session_.io.consistentGets += 2;
            return rows;
        }
        LockConflict conflict = *session_.work.conflict;
        session_.work.clear();
        waitOut(db_, session_, conflict, false);
    }
}

bool StatementRunner::tryDml(const sql::CompiledStatement& statement, BindSet& binds, long long& rows) {
    StatementLock lock(db_, &session_);
    auto& work = session_.work;
    work.clear();
    runPooled(db_, kBegin);
    std::vector<std::vector<Value>> returned;
    try {
        db_.refreshLiveState(statement.referencedObjects);
        if (statement.targetObject) {
            std::string table = db_.sqliteNameOf(*statement.targetObject);
            if (!table.empty())
                if (int holder = db_.locks().tryLockTable(session_.sid, table, TableLockMode::RowExclusive))
                    work.conflict = LockConflict{holder, true, RowKey{table, 0}, TableLockMode::RowExclusive};
        }
        // a MERGE runs its statements one after the other, as one statement
        if (statement.verb == sql::Verb::Merge) {
            for (const auto& part : statement.parts) {
                long long partRows = 0;
                if (!work.conflict) stepDml(*part, binds, partRows, returned);
                rows += partRows;
            }
        } else if (!work.conflict) {
            stepDml(statement, binds, rows, returned);
        }
        if (!work.conflict) {
            if (!statement.returningInto.empty() && returned.size() > 1) throw oraError(1422);
            UndoLog::flush(db_, session_);
            runPooled(db_, kRelease);
        }
    } catch (...) {
        work.recording = false;
        sqlite3_exec(db_.connection(), "ROLLBACK TO \"ORA$STMT\"; RELEASE \"ORA$STMT\"", nullptr, nullptr, nullptr);
        db_.locks().releaseRows(session_.sid, work.acquiredRows);
        work.changes.clear();
        work.acquiredRows.clear();
        throw;
    }
    if (work.conflict) {
        work.recording = false;
        runPooled(db_, kUndo);
        runPooled(db_, kRelease);
        db_.locks().releaseRows(session_.sid, work.acquiredRows);
        return false;
    }
    if (!statement.returningInto.empty() && !returned.empty()) {
        const auto& row = returned.front();
        for (std::size_t i = 0; i < statement.returningInto.size() && i < row.size(); ++i) {
            BindVariable* b = binds.find(statement.returningInto[i]);
            if (!b) throw oraError(1008);
            b->value = row[i];
        }
    }
    work.clear();
    return true;
}

void StatementRunner::stepDml(const sql::CompiledStatement& statement, BindSet& binds, long long& rows,
                              std::vector<std::vector<Value>>& returned) {
    auto& work = session_.work;
    bool triggered = false;
    if (statement.rowPlan && db_.plsql()) {
        work.recording = true;
        triggered = db_.plsql()->runTriggered(statement, binds, session_, rows, returned);
        work.recording = false;
    }
    if (!triggered) {
        Pooled stmt(db_, statement.sqliteSql);
        bindParameters(stmt.stmt, statement, binds);
        work.recording = true;
        for (;;) {
            int rc = sqlite3_step(stmt.stmt);
            if (rc == SQLITE_ROW) {
                std::vector<Value> row;
                for (int i = 0; i < sqlite3_column_count(stmt.stmt); ++i) row.push_back(sqlite::columnValue(stmt.stmt, i));
                returned.push_back(std::move(row));
                continue;
            }
            if (rc == SQLITE_DONE) break;
            if (work.conflict) break;
            throw sqlite::oraErrorFromSqlite(db_.connection(), rc);
        }
        work.recording = false;
        rows = sqlite3_changes64(db_.connection());
    }
}

void StatementRunner::waitOut(DatabaseState& db, SessionState& session, const LockConflict& conflict, bool nowait) {
    if (nowait) throw oraError(54);
    if (conflict.isTable) db.locks().waitForTable(session.sid, conflict.row.table, conflict.mode, session.breakRequested);
    else db.locks().waitForRow(session.sid, conflict.row, session.breakRequested);
}

} // namespace engine::server
