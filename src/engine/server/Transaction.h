// Ends or partly undoes a session's transaction: commit, rollback, savepoints.
#pragma once

#include <cstdint>
#include <string>

namespace engine::server {

class DatabaseState;
class SessionState;

// Each call takes the statement lock itself, except checkLost.
class Transaction {
public:
    // An Oracle commit ends the group too, so the session's work is durable when it returns.
    static void commit(DatabaseState& db, SessionState& session);
    static void rollback(DatabaseState& db, SessionState& session);
    static void savepoint(SessionState& session, const std::string& name);
    // ORA-01086 when no savepoint of that name was set in this transaction.
    static void rollbackTo(DatabaseState& db, SessionState& session, const std::string& name);
    // Undoes the session's work from undo number `mark` on (a failed block's own work).
    static void rollbackToMark(DatabaseState& db, SessionState& session, std::int64_t mark);

    // Statement lock held: when SQLite lost the session's transaction (see GroupTransaction),
    // throws the error that says so, once.
    static void checkLost(DatabaseState& db, SessionState& session);
};

} // namespace engine::server
