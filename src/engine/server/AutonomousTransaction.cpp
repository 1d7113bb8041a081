// Setting a caller's transaction aside for an autonomous unit, and what ends the unit's own.
#include "engine/server/AutonomousTransaction.h"

#include "engine/OraError.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/JobQueue.h"
#include "engine/server/Transaction.h"
#include "engine/server/UndoLog.h"

#include <algorithm>

namespace engine::server {

namespace {

// Numbers of autonomous transactions lie below zero, apart from every SID.
constexpr int kDepthsPerSession = 1000;

void endInsideSql(DatabaseState& db, SessionState& session) {
    db.locks().releaseAll(session.txId);
    session.resetTransaction();
    session.work.forgetLocks();
}

} // namespace

AutonomousTransaction::AutonomousTransaction(DatabaseState& db, SessionState& session, bool insideSql)
    : db_(db), session_(session) {
    if (session.suspended.size() + 1 >= kDepthsPerSession) throw oraError(6500);
    TransactionState& current = session_;
    caller_ = std::move(current);
    current = TransactionState();
    callerWork_ = std::move(session_.work);
    session_.work = StatementWork();
    session_.suspended.push_back(&caller_);
    current.txId = -(session_.sid * kDepthsPerSession + static_cast<int>(session_.suspended.size()));
    current.insideSql = insideSql;
    // Inside SQL no statement of its own keeps the changes: the work records them all along.
    session_.work.recording = insideSql;
    db_.locks().suspendFor(caller_.txId, current.txId);
}

AutonomousTransaction::~AutonomousTransaction() {
    if (restored_) return;
    try {
        rollbackOwn();
    } catch (const OraError&) {
        // The unit's error goes on to the caller; a failed rollback shows as a lost transaction.
    }
    restore();
}

bool AutonomousTransaction::pending() const {
    return session_.inTransaction || session_.hasUndo() || !session_.work.changes.empty();
}

void AutonomousTransaction::rollbackOwn() {
    if (!pending()) return;
    if (session_.insideSql) {
        rollbackInsideSql(db_, session_);
        return;
    }
    UndoLog::rollback(db_, session_, 1);
    db_.locks().releaseAll(session_.txId);
    session_.resetTransaction();
}

void AutonomousTransaction::restore() {
    restored_ = true;
    db_.locks().releaseAll(session_.txId);
    db_.locks().resume(caller_.txId);
    session_.suspended.pop_back();
    TransactionState& current = session_;
    current = std::move(caller_);
    session_.work = std::move(callerWork_);
}

void AutonomousTransaction::leave() {
    const bool active = pending();
    try {
        rollbackOwn();
    } catch (...) {
        restore();
        throw;
    }
    restore();
    if (active) throw oraError(6519);
}

void AutonomousTransaction::commitInsideSql(DatabaseState& db, SessionState& session) {
    Transaction::checkLost(db, session);
    // The caller's SQLite statement is open: the group commits later, and with it these changes
    // and the removal of their undo.
    UndoLog::keep(db, session);
    if (session.hasUndo()) UndoLog::discard(db, session);
    endInsideSql(db, session);
}

void AutonomousTransaction::rollbackInsideSql(DatabaseState& db, SessionState& session) {
    UndoLog::keep(db, session);
    if (session.hasUndo()) UndoLog::rollback(db, session, 1);
    endInsideSql(db, session);
}

void AutonomousTransaction::checkConflict(DatabaseState& db, SessionState& session, std::size_t changesBefore) {
    auto& work = session.work;
    if (!work.conflict) return;
    const int holder = work.conflict->holder;
    // The statement's own changes go; the transaction's earlier ones stay.
    std::vector<UndoEntry> earlier(work.changes.begin(), work.changes.begin() + static_cast<std::ptrdiff_t>(changesBefore));
    work.changes.erase(work.changes.begin(), work.changes.begin() + static_cast<std::ptrdiff_t>(changesBefore));
    work.conflict.reset();
    UndoLog::undoStatement(db, session);
    work.changes = std::move(earlier);
    const bool ownCaller = std::any_of(session.suspended.begin(), session.suspended.end(),
                                       [holder](const TransactionState* t) { return t->txId == holder; });
    if (ownCaller) throw oraError(60);
    throw oraError(54);
}

} // namespace engine::server
