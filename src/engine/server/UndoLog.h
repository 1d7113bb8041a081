// The undo of each session's uncommitted changes: in memory while it is young, in "SYS.UNDO$"
// once a SQLite commit makes its changes durable or memory holds too much of it.
#pragma once

#include <cstdint>

namespace engine::server {

class DatabaseState;
class SessionState;
struct TransactionState;

// All calls run with the statement lock held.
class UndoLog {
public:
    // The running statement succeeded: its changes join the session's undo (consecutive inserted
    // rows as one entry). Past a cap the session's undo goes to SYS.UNDO$.
    static void keep(DatabaseState& db, SessionState& session);

    // Writes the session's undo still in memory to SYS.UNDO$, inside the open group. The group's
    // commit does it for every session first, so that no change is durable without its undo.
    static void spill(DatabaseState& db, TransactionState& session);

    // Applies the session's undo from number `fromSeq` on, newest first (memory, then the
    // table), and forgets it. Returns how many rows it put back.
    static std::int64_t rollback(DatabaseState& db, TransactionState& session, std::int64_t fromSeq);

    // Undoes what the running statement changed (its work's entries, not yet kept): a statement
    // that ran without a savepoint.
    static void undoStatement(DatabaseState& db, SessionState& session);

    // The transaction commits: its undo goes (its rows in SYS.UNDO$ with the group's commit; the
    // session's bookkeeping of them is reset once that commit is through).
    static void discard(DatabaseState& db, TransactionState& session);

    // At open, with the file owned: every session of the previous owner is gone, so all undo
    // rows are applied. Returns how many rows it put back.
    static std::int64_t recoverAll(DatabaseState& db);
};

} // namespace engine::server
