// Opening, committing and losing the group of work.
#include "engine/server/GroupTransaction.h"

#include "engine/server/DatabaseState.h"
#include "engine/server/PreparedPool.h"
#include "engine/server/SessionState.h"
#include "engine/server/UndoLog.h"
#include "engine/sqlite/SqliteError.h"

#include <sqlite3.h>

#include <limits>

namespace engine::server {

namespace {

OraError rolledBack(const OraError& cause) {
    return OraError(2091, "ORA-02091: transaction rolled back\n" + cause.message());
}

// BEGIN and COMMIT run for every group: prepared once and kept with the connection's pool.
int stepPooled(DatabaseState& db, std::string_view sql) {
    PooledStatement statement(db.prepared(), sql);
    int rc = sqlite3_step(statement.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

void GroupTransaction::begin() {
    sqlite3* conn = db_.connection();
    if (open_) {
        // SQLite ended the group on its own after a failure nobody saw through to here.
        if (!sqlite3_get_autocommit(conn)) {
            used_ = std::chrono::steady_clock::now();
            return;
        }
        lost(OraError(600, "ORA-00600: internal error code, arguments: [group transaction ended by SQLite]"), nullptr);
    }
    int rc = stepPooled(db_, "BEGIN");
    if (rc != SQLITE_OK) throw sqlite::oraErrorFromSqlite(conn, rc);
    open_ = true;
    alone_ = false;
    since_ = used_ = std::chrono::steady_clock::now();
}

void GroupTransaction::commit() {
    if (!open_) return;
    sqlite3* conn = db_.connection();
    if (sqlite3_get_autocommit(conn)) {
        OraError cause(600, "ORA-00600: internal error code, arguments: [group transaction ended by SQLite]");
        lost(cause, db_.current());
        throw rolledBack(cause);
    }
    try {
        for (SessionState* session : db_.sessions()) {
            UndoLog::spill(db_, *session);
            for (TransactionState* caller : session->suspended) UndoLog::spill(db_, *caller);
        }
        int rc = stepPooled(db_, "COMMIT");
        if (rc != SQLITE_OK) throw sqlite::oraErrorFromSqlite(conn, rc);
    } catch (const OraError& cause) {
        // A group that cannot be made durable is given up whole, never left half open.
        if (!sqlite3_get_autocommit(conn)) sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
        if (alone_) {
            // It held one statement's work: the caller undoes that statement's bookkeeping.
            open_ = false;
            alone_ = false;
            throw;
        }
        lost(cause, db_.current());
        throw OraError(cause.code(), cause.message() + "\nORA-02091: transaction rolled back");
    }
    open_ = false;
    alone_ = false;
}

void GroupTransaction::commitIfIdle(std::chrono::milliseconds idle, std::chrono::milliseconds longest) {
    const auto now = std::chrono::steady_clock::now();
    if (!open_ || (now - used_ < idle && now - since_ < longest)) return;
    try {
        commit();
    } catch (const OraError&) {
        // The sessions whose work it held hear of it at their next call.
    }
}

OraError GroupTransaction::afterFailure(const OraError& cause) {
    if (!open_ || !sqlite3_get_autocommit(db_.connection())) return cause;
    if (alone_) {
        // Only the failed statement's own work went with it.
        open_ = false;
        alone_ = false;
        return cause;
    }
    lost(cause, db_.current());
    return OraError(cause.code(), cause.message() + "\nORA-02091: transaction rolled back");
}

void GroupTransaction::lost(const OraError& cause, SessionState* toldNow) {
    open_ = false;
    alone_ = false;
    if (recovering_) return;   // undoing a lost session's durable work failed in turn
    recovering_ = true;
    // Dictionary rows read into caches may have gone with the group.
    db_.schemaChanged();
    for (SessionState* session : db_.sessions()) {
        // A caller of an autonomous unit loses its transaction too; it hears of it when it goes on.
        std::vector<TransactionState*> transactions(session->suspended.begin(), session->suspended.end());
        transactions.push_back(session);
        for (TransactionState* tx : transactions) {
            if (!tx->inTransaction && !tx->hasUndo()) continue;
            // What the group held is gone already; what earlier commits made durable is undone now,
            // or, when even that fails, at the session's next rollback or the next open.
            tx->undo.clear();
            tx->undoBytes = 0;
            // Whatever the session did to its bookkeeping in the lost group (a commit deleting its
            // rows, a rollback applying them), SYS.UNDO$ is back as the last commit left it.
            tx->undoInTable = std::numeric_limits<std::int64_t>::max();
            tx->lostUndoLeft = true;
            undoDurable(*tx);
            if (tx != toldNow || tx->lostUndoLeft) tx->lost = rolledBack(cause);
        }
    }
    recovering_ = false;
}

bool GroupTransaction::undoDurable(TransactionState& session) {
    bool wasRecovering = recovering_;
    recovering_ = true;
    try {
        if (session.undoInTable > 0) {
            begin();
            UndoLog::rollback(db_, session, 1);
            commit();
        }
    } catch (const OraError&) {
        if (!sqlite3_get_autocommit(db_.connection())) sqlite3_exec(db_.connection(), "ROLLBACK", nullptr, nullptr, nullptr);
        open_ = false;
        recovering_ = wasRecovering;
        return false;
    }
    recovering_ = wasRecovering;
    session.lostUndoLeft = false;
    session.resetTransaction();
    db_.locks().releaseAll(session.txId);
    return true;
}

} // namespace engine::server
