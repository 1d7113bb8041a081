// The worker that runs one statement of a script on the main session while the script window stays responsive.
#include "deployment/TExecSqlThread.h"

#include "access/Query.h"
#include "deployment/ScriptExecutor.h"

namespace deployment {

TExecSqlThread::TExecSqlThread(dbaccess::Session& session, QString sql, QObject* parent)
    : ui::StatementThread(parent), osOracleThreadT(session), sql_(std::move(sql)) {}

void TExecSqlThread::work() {
    dbaccess::Query quDynT(osOracleThreadT);
    quDynT.setSqlText(sql_);
    quDynT.execute();
    if (compileError_)
        *compileError_ = ScriptExecutor::firstCompileError(osOracleThreadT, sql_);
}

} // namespace deployment
