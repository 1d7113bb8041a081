/*
 * Runs the refresh window's statement and records the outcome in the window: SQLNapaka false on
 * success, or the server's message in SQLErr with SQLNapaka true, after which the error is
 * rethrown to the caller.
 */
#include "maintenance/TExecSqlThread.h"

#include "access/OracleError.h"
#include "maintenance/TfmRefresh.h"

namespace maintenance {

TExecSqlThread::TExecSqlThread(TfmRefresh& AFormT, dbaccess::Session& osOracleThreadT)
    : quDynT(AFormT.quDyn), osOracleThreadT(osOracleThreadT), AFormT(AFormT) {}

void TExecSqlThread::work() {
    try {
        quDynT.execute();
        AFormT.SQLNapaka = false;
    } catch (const dbaccess::OracleError& error) {
        AFormT.SQLErr = error.message();
        AFormT.SQLNapaka = true;
        throw;
    }
}

} // namespace maintenance
