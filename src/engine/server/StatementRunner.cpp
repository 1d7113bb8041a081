// A short statement (one row, by key) runs inside the group uninterrupted, and a break or a lock
// conflict is handled after it by undoing the changes it recorded (no savepoint: a failure
// inside SQLite has undone the statement already). Any other DML
// commits the group and runs alone in a transaction of its own, interruptible, and is committed
// right after. On a lock conflict the statement is undone, the lock waited out, and the
// statement run again.
#include "engine/server/StatementRunner.h"

#include "engine/OraError.h"
#include "engine/ddl/NativeConstraints.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/QueryCursor.h"
#include "engine/server/SessionState.h"
#include "engine/server/Transaction.h"
#include "engine/server/UndoLog.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace engine::server {

namespace {

constexpr const char* kBegin = "SAVEPOINT \"ORA$STMT\"";
constexpr const char* kRelease = "RELEASE \"ORA$STMT\"";

void runPooled(DatabaseState& db, const char* sql) {
    sqlite3_stmt* stmt = db.prepared().take(sql);
    int rc = sqlite3_step(stmt);
    db.prepared().giveBack(sql, stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw sqlite::oraErrorFromSqlite(db.connection(), rc);
}

// Whether a break or conflict may interrupt SQLite while the statement runs.
class InterruptibleScope {
public:
    InterruptibleScope(DatabaseState& db, bool on) : db_(db), previous_(db.interruptible()) { db.setInterruptible(on); }
    ~InterruptibleScope() { db_.setInterruptible(previous_); }

private:
    DatabaseState& db_;
    bool previous_;
};

// How the running statement is undone when it must not stand.
enum class UndoBy { Savepoint, OwnChanges, OwnTransaction };

} // namespace

void bindParameters(sqlite3_stmt* stmt, const sql::CompiledStatement& statement, const BindSet& binds) {
    // Callers that build the binds for a compiled statement put them in parameter order: the
    // bind at the parameter's own position is tried before the search by name.
    const auto& all = binds.all();
    int index = 1;
    for (const auto& p : statement.parameters) {
        const std::size_t at = static_cast<std::size_t>(index - 1);
        const BindVariable* b = at < all.size() && all[at].name == p.bindName ? &all[at] : binds.find(p.bindName);
        if (!b) throw oraError(1008);
        sqlite::bindValue(stmt, index++, b->value);
    }
}

ExecResult StatementRunner::run(std::shared_ptr<const sql::CompiledStatement> statement, BindSet& binds, bool consistent) {
    ExecResult result;
    result.kind = statement->kind;
    if (statement->verb == sql::Verb::Select) {
        auto cursor = std::make_unique<QueryCursor>(db_, session_, statement, consistent);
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
    Transaction::checkLost(db_, session_);
    auto& work = session_.work;
    auto& group = db_.group();
    work.clear();
    loggedErrors_.clear();
    struct LogFor {
        std::vector<LoggedError>*& slot;
        std::vector<LoggedError>* outer;
        ~LogFor() { slot = outer; }
    } logFor{session_.loggedErrors, session_.loggedErrors};
    session_.loggedErrors = &loggedErrors_;
    const bool alone = !statement.shortStatement;
    if (alone) {
        group.commit();
        group.begin();
        group.holdAlone();
    }
    const UndoBy undoBy = alone ? UndoBy::OwnTransaction : statement.needsSavepoint ? UndoBy::Savepoint : UndoBy::OwnChanges;
    InterruptibleScope interruptible(db_, alone);
    // A statement that failed inside SQLite was already undone by SQLite; one that ran to its end
    // is undone here.
    bool completed = false;
    auto undo = [&] {
        work.recording = false;
        switch (undoBy) {
        case UndoBy::Savepoint:
            sqlite3_exec(db_.connection(), "ROLLBACK TO \"ORA$STMT\"; RELEASE \"ORA$STMT\"", nullptr, nullptr, nullptr);
            break;
        case UndoBy::OwnChanges:
            if (completed && !sqlite3_get_autocommit(db_.connection())) UndoLog::undoStatement(db_, session_);
            break;
        case UndoBy::OwnTransaction:
            if (!sqlite3_get_autocommit(db_.connection())) sqlite3_exec(db_.connection(), "ROLLBACK", nullptr, nullptr, nullptr);
            break;
        }
        work.changes.clear();
        work.releaseLocks(db_.locks(), session_.txId);
    };
    std::vector<std::vector<Value>> returned;
    try {
        if (undoBy == UndoBy::Savepoint) runPooled(db_, kBegin);
        db_.refreshLiveState(statement.referencedObjects);
        db_.loadTableKeys();
        db_.protectConsistentCursors(&statement);
        if (statement.targetObject) {
            if (int holder = db_.locks().tryLockTable(session_.txId, *statement.targetObject, TableLockMode::RowExclusive))
                work.conflict = LockConflict{holder, true, RowKey{*statement.targetObject, 0}, TableLockMode::RowExclusive};
            else
                work.tableHeld(session_.txId, *statement.targetObject, TableLockMode::RowExclusive);
        }
        // a MERGE runs its statements one after the other, as one statement
        if (statement.verb == sql::Verb::Merge) {
            completed = true;
            for (const auto& part : statement.parts) {
                long long partRows = 0;
                if (!work.conflict) completed = stepDml(*part, binds, partRows, returned) && completed;
                rows += partRows;
            }
        } else if (!work.conflict) {
            completed = stepDml(statement, binds, rows, returned);
        }
        if (!work.conflict && session_.breakRequested.load()) throw oraError(1013);
        if (!work.conflict && !statement.returningInto.empty() && returned.size() > 1) throw oraError(1422);
    } catch (const OraError& error) {
        undo();
        writeLoggedErrors(db_, loggedErrors_);
        throw group.afterFailure(error);
    } catch (...) {
        undo();
        throw;
    }
    if (work.conflict) {
        undo();
        if (alone) group.afterFailure(oraError(1013));   // the interrupt ended the statement's own transaction
        return false;
    }
    // Alone, the statement starts with no undo in memory: the group's commit wrote it all.
    const std::int64_t undoSeq = session_.undoSeq, undoInTable = session_.undoInTable;
    UndoLog::keep(db_, session_);
    if (undoBy == UndoBy::Savepoint) runPooled(db_, kRelease);
    if (alone) {
        try {
            group.commit();
        } catch (const OraError&) {
            session_.undo.clear();
            session_.undoBytes = 0;
            session_.undoSeq = undoSeq;
            session_.undoInTable = undoInTable;
            work.releaseLocks(db_.locks(), session_.txId);
            work.clear();
            throw;
        }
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
    writeLoggedErrors(db_, loggedErrors_);
    return true;
}

bool StatementRunner::stepDml(const sql::CompiledStatement& statement, BindSet& binds, long long& rows,
                              std::vector<std::vector<Value>>& returned) {
    auto& work = session_.work;
    if (statement.errorLog) {
        work.recording = true;
        RowRejects rejects(db_, statement, binds, loggedErrors_);
        // a table with triggers has each row changed with its row triggers around it
        const bool ran = (statement.rowPlan && db_.plsql() &&
                          db_.plsql()->runTriggered(statement, binds, session_, rows, returned, &rejects)) ||
                         ErrorLoggedDml(db_, session_, statement).run(binds, rows, returned, rejects);
        work.recording = false;
        return ran && !work.conflict;
    }
    if (statement.rowPlan && db_.plsql()) {
        work.recording = true;
        const bool triggered = db_.plsql()->runTriggered(statement, binds, session_, rows, returned);
        work.recording = false;
        if (triggered) return !work.conflict;
    }
    PooledStatement stmt(db_.prepared(), statement.sqliteSql);
    bindParameters(stmt.get(), statement, binds);
    work.recording = true;
    bool completed = false;
    for (;;) {
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) {
            std::vector<Value> row;
            for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i) row.push_back(sqlite::columnValue(stmt.get(), i));
            returned.push_back(std::move(row));
            continue;
        }
        if (rc == SQLITE_DONE) {
            completed = true;
            break;
        }
        if (work.conflict) break;
        throw dmlFailure(db_.connection(), rc, statement);
    }
    work.recording = false;
    rows = sqlite3_changes64(db_.connection());
    return completed;
}

OraError dmlFailure(sqlite3* db, int rc, const sql::CompiledStatement& statement) {
    const int code = sqlite3_extended_errcode(db);
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY && !statement.rowidKeyConstraint.empty())
        return oraError(1, statement.rowidKeyConstraint);
    if (auto error = ddl::nativeConstraintError(db, code, sqlite3_errmsg(db), statement.verb == sql::Verb::Insert))
        return *error;
    return sqlite::oraErrorFromSqlite(db, rc);
}

void StatementRunner::waitOut(DatabaseState& db, SessionState& session, const LockConflict& conflict, bool nowait,
                              LockManager::Deadline until) {
    if (nowait) throw oraError(54);
    if (conflict.isTable)
        db.locks().waitForTable(session.txId, conflict.row.table, conflict.mode, session.breakRequested, until);
    else db.locks().waitForRow(session.txId, conflict.row, session.breakRequested);
}

} // namespace engine::server
