// Ends or partly undoes a session's transaction: commit, rollback, savepoints.
#pragma once

#include <string>

namespace engine::server {

class DatabaseState;
class SessionState;

// Each call takes the statement lock itself; the caller must not hold it.
class Transaction {
public:
    static void commit(DatabaseState& db, SessionState& session);
    static void rollback(DatabaseState& db, SessionState& session);
    static void savepoint(SessionState& session, const std::string& name);
    // ORA-01086 when no savepoint of that name was set in this transaction.
    static void rollbackTo(DatabaseState& db, SessionState& session, const std::string& name);
};

} // namespace engine::server
