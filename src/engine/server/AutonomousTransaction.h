// The transaction of a unit with PRAGMA AUTONOMOUS_TRANSACTION: its caller's transaction is set
// aside while it runs and comes back, untouched, when it ends.
#pragma once

#include "engine/server/SessionState.h"

namespace engine::server {

class DatabaseState;

// Every call runs with the statement lock held. `insideSql`: the unit runs inside a SQL
// statement of the caller (a trigger, a function in a query), whose SQLite statement is still
// open, so that its commits become durable with the group's next commit.
class AutonomousTransaction {
public:
    AutonomousTransaction(DatabaseState& db, SessionState& session, bool insideSql);
    // Leaving on an error: whatever is left is rolled back, the caller's transaction returns.
    ~AutonomousTransaction();
    AutonomousTransaction(const AutonomousTransaction&) = delete;
    AutonomousTransaction& operator=(const AutonomousTransaction&) = delete;

    // The unit ended normally: work left uncommitted is rolled back and ORA-06519 raised, after
    // the caller's transaction is back.
    void leave();

    // COMMIT and ROLLBACK of an autonomous transaction that runs inside a SQL statement.
    static void commitInsideSql(DatabaseState& db, SessionState& session);
    static void rollbackInsideSql(DatabaseState& db, SessionState& session);
    // After a DML statement inside SQL: a lock it met fails it (undone), as it cannot be waited
    // for while the caller's statement holds the database.
    static void checkConflict(DatabaseState& db, SessionState& session, std::size_t changesBefore);

private:
    bool pending() const;
    void rollbackOwn();
    void restore();

    DatabaseState& db_;
    SessionState& session_;
    TransactionState caller_;
    StatementWork callerWork_;
    bool restored_ = false;
};

} // namespace engine::server
