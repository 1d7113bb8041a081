// Commit drops the session's undo and ends the group; rollback applies the undo first.
#include "engine/server/Transaction.h"

#include "engine/OraError.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/UndoLog.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine::server {

namespace {

// A rollback of this many rows leaves enough free pages to give back to the system.
constexpr std::int64_t kLargeRollback = 10000;

void endTransaction(DatabaseState& db, SessionState& session) {
    db.locks().releaseAll(session.txId);
    session.resetTransaction();
}

} // namespace

void Transaction::checkLost(DatabaseState& db, SessionState& session) {
    if (!session.lost) return;
    if (session.lostUndoLeft) db.group().undoDurable(session);
    OraError error = *session.lost;
    if (!session.lostUndoLeft) session.lost.reset();
    throw error;
}

void Transaction::commit(DatabaseState& db, SessionState& session) {
    StatementLock lock(db, &session);
    checkLost(db, session);
    // Should the group's commit fail, the rows deleted here come back with it, and the session's
    // durable work is rolled back from them.
    if (session.hasUndo()) UndoLog::discard(db, session);
    db.group().commit();
    endTransaction(db, session);
    db.jobQueue().transactionEnded(session, true);
}

void Transaction::rollback(DatabaseState& db, SessionState& session) {
    {
        StatementLock lock(db, &session);
        if (session.lost) {
            // The transaction is gone already; what is left is to undo its durable part.
            if (session.lostUndoLeft && !db.group().undoDurable(session)) checkLost(db, session);
            session.lost.reset();
            return;
        }
        if (session.hasUndo()) {
            std::int64_t rows = UndoLog::rollback(db, session, 1);
            if (rows >= kLargeRollback) sqlite3_exec(db.connection(), "PRAGMA incremental_vacuum", nullptr, nullptr, nullptr);
        }
        db.group().commit();
        endTransaction(db, session);
    }
    // The job queue takes the statement lock itself to put back the jobs this transaction changed.
    db.jobQueue().transactionEnded(session, false);
}

void Transaction::savepoint(SessionState& session, const std::string& name) {
    auto& marks = session.savepoints;
    // Setting a savepoint again moves it.
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == name; }), marks.end());
    marks.emplace_back(name, session.undoMark());
}

void Transaction::rollbackTo(DatabaseState& db, SessionState& session, const std::string& name) {
    auto& marks = session.savepoints;
    auto it = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == name; });
    if (it == marks.end())
        throw oraError(1086, "savepoint '" + name + "' never established in this session or is invalid");
    std::int64_t from = it->second;
    marks.erase(it + 1, marks.end());
    rollbackToMark(db, session, from);
}

void Transaction::rollbackToMark(DatabaseState& db, SessionState& session, std::int64_t mark) {
    if (session.undoSeq <= mark) return;
    StatementLock lock(db, &session);
    checkLost(db, session);
    UndoLog::rollback(db, session, mark);
}

} // namespace engine::server
