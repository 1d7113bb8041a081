// The undo log of each session's uncommitted changes, kept in "SYS.UNDO$" beside the data.
#pragma once

#include <cstdint>

namespace engine::server {

class DatabaseState;
class SessionState;

// All calls run with the statement lock held.
class UndoLog {
public:
    // Writes the running statement's changes as undo rows, inside its SQLite transaction, so
    // that a crash cannot keep a change without the means to undo it.
    static void flush(DatabaseState& db, SessionState& session);

    // Applies the session's undo rows from `fromSeq` on, newest first, and deletes them.
    static void rollback(DatabaseState& db, int sid, std::int64_t fromSeq);

    // The transaction committed: its undo rows go.
    static void discard(DatabaseState& db, int sid);

    // At open: every session of the previous process is gone, so all undo rows are applied.
    static void recoverAll(DatabaseState& db);
};

} // namespace engine::server
