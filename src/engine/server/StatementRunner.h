// Runs a compiled query or DML statement for a session: binds, statement-level atomicity,
// undo, row locks and the waits they bring.
#pragma once

#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/server/ErrorLoggedDml.h"
#include "engine/server/LockManager.h"
#include "engine/sql/CompiledStatement.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::server {

class DatabaseState;
class SessionState;
struct LockConflict;

class StatementRunner {
public:
    StatementRunner(DatabaseState& db, SessionState& session) : db_(db), session_(session) {}

    // The caller holds the session's call (not the statement lock). A `consistent` query's
    // cursor shows its rows as of now, whatever changes while it is read (QueryCursor).
    ExecResult run(std::shared_ptr<const sql::CompiledStatement> statement, BindSet& binds, bool consistent = false);

    // Gives up (NOWAIT: ORA-00054) or waits until the conflicting lock is released (or until
    // `until` passes: ORA-00054 too).
    static void waitOut(DatabaseState& db, SessionState& session, const LockConflict& conflict, bool nowait,
                        LockManager::Deadline until = std::nullopt);

private:
    long long runDml(const sql::CompiledStatement& statement, BindSet& binds);
    // One try; false when another session's lock stopped it (everything it did is undone).
    bool tryDml(const sql::CompiledStatement& statement, BindSet& binds, long long& rows);
    // Runs one INSERT, UPDATE or DELETE for tryDml (triggers fire through it); true when it ran
    // to its end, false when a lock conflict stopped it.
    bool stepDml(const sql::CompiledStatement& statement, BindSet& binds, long long& rows,
                 std::vector<std::vector<Value>>& returned);

    DatabaseState& db_;
    SessionState& session_;
    std::vector<LoggedError> loggedErrors_;   // LOG ERRORS: written once the statement has ended
};

// The Oracle error for a failed step of `statement`'s change: SQLite refusing a second row for a
// rowid key is ORA-00001 on the key's constraint.
OraError dmlFailure(sqlite3* db, int rc, const sql::CompiledStatement& statement);

// Binds the statement's parameters from `binds` by name (ORA-01008 for a missing one).
void bindParameters(sqlite3_stmt* stmt, const sql::CompiledStatement& statement, const BindSet& binds);

} // namespace engine::server
