// LOG ERRORS in a statement that a trigger or a function called from SQL runs: its failed rows
// join those of the outermost statement, so that they are written once it has ended and stay
// whatever becomes of it, as Oracle's autonomous writing of them does.
#include "engine/OraError.h"
#include "engine/server/AutonomousTransaction.h"
#include "engine/server/ErrorLoggedDml.h"
#include "engine/server/NestedSavepoint.h"
#include "engine/server/RowRejects.h"
#include "engine/server/SessionEnvironment.h"
#include "engine/server/SessionState.h"
#include "engine/server/TriggeredDml.h"

namespace engine::plsql {

long long SessionEnvironment::errorLoggedDml(const sql::CompiledStatement& statement, BindSet& binds) {
    std::vector<server::LoggedError>* logged = session_.loggedErrors;
    if (!logged) throw unimplemented("DML error logging inside functions called from a query");
    server::RowRejects rejects(db(), statement, binds, *logged);
    // atomic on its own: past the reject limit, the rows it changed are undone with it
    server::NestedSavepoint savepoint(db(), session_, server::kRowSavepoint - 1);
    const std::size_t changesBefore = session_.work.changes.size();
    long long rows = 0;
    std::vector<std::vector<Value>> returned;
    if (!statement.rowPlan || !TriggeredDml(*this, statement, &rejects).run(binds, rows, returned))
        server::ErrorLoggedDml(db(), session_, statement).run(binds, rows, returned, rejects);
    if (session_.insideSql) server::AutonomousTransaction::checkConflict(db(), session_, changesBefore);
    savepoint.release();
    return rows;
}

} // namespace engine::plsql
