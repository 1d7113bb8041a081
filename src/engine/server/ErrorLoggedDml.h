// DML with LOG ERRORS: run row by row, each row under a savepoint of its own; a row that fails
// is undone and kept for the error logging table, and the statement goes on, until more rows
// failed than the reject limit allows.
#pragma once

#include "engine/Binds.h"
#include "engine/server/RowRejects.h"
#include "engine/sql/CompiledStatement.h"

#include <string>
#include <vector>

namespace engine::server {

class DatabaseState;
class SessionState;

class ErrorLoggedDml {
public:
    ErrorLoggedDml(DatabaseState& db, SessionState& session, const sql::CompiledStatement& statement)
        : db_(db), session_(session), statement_(statement) {}

    // True when it ran to its end, false when a lock conflict stopped it. Throws the error of the
    // row past the reject limit. Failed rows go to `rejects` either way.
    bool run(BindSet& binds, long long& rows, std::vector<std::vector<Value>>& returned, RowRejects& rejects);

private:

    DatabaseState& db_;
    SessionState& session_;
    const sql::CompiledStatement& statement_;
};

// Writes the logged rows outside the statement's undo, so that they stay whatever becomes of
// the statement and its transaction, as Oracle's autonomous writing of them does; clears them.
void writeLoggedErrors(DatabaseState& db, std::vector<LoggedError>& logged);

} // namespace engine::server
