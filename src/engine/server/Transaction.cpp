// Commit drops the undo rows and the locks; rollback applies the undo rows first.
#include "engine/server/Transaction.h"

#include "engine/OraError.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/UndoLog.h"

#include <algorithm>

namespace engine::server {

namespace {

void endTransaction(DatabaseState& db, SessionState& session) {
    db.locks().releaseAll(session.sid);
    session.inTransaction = false;
    session.savepoints.clear();
    session.nextUndoSeq = 1;
}

} // namespace

void Transaction::commit(DatabaseState& db, SessionState& session) {
    if (session.nextUndoSeq > 1) {
        StatementLock lock(db, &session);
        UndoLog::discard(db, session.sid);
    }
    endTransaction(db, session);
    db.jobQueue().transactionEnded(session, true);
}

void Transaction::rollback(DatabaseState& db, SessionState& session) {
    if (session.nextUndoSeq > 1) {
        StatementLock lock(db, &session);
        UndoLog::rollback(db, session.sid, 1);
    }
    endTransaction(db, session);
    db.jobQueue().transactionEnded(session, false);
}

void Transaction::savepoint(SessionState& session, const std::string& name) {
    auto& marks = session.savepoints;
    // Setting a savepoint again moves it.
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == name; }), marks.end());
    marks.emplace_back(name, session.nextUndoSeq);
}

void Transaction::rollbackTo(DatabaseState& db, SessionState& session, const std::string& name) {
    auto& marks = session.savepoints;
    auto it = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == name; });
    if (it == marks.end())
        throw oraError(1086, "savepoint '" + name + "' never established in this session or is invalid");
    std::int64_t from = it->second;
    marks.erase(it + 1, marks.end());
    if (session.nextUndoSeq > from) {
        StatementLock lock(db, &session);
        UndoLog::rollback(db, session.sid, from);
    }
}

} // namespace engine::server
