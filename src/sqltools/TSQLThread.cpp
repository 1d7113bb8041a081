// The worker that executes a worksheet's statement that is not a query, and the completion that reports it.
#include "sqltools/TSQLThread.h"

#include "sqltools/TfmWorkSheet.h"

namespace sqltools {

TSQLThread::TSQLThread(TfmWorkSheet& AForm, WorkSheetStatements& statements, ui::RunBreak& control,
                       StatementRequest request)
    : WorkSheetThread(AForm, statements, control, std::move(request)) {}

void TSQLThread::work() {
    takeOutcome(StatementRun(statements_, control_).execute(request_));
    iRowsProcessed = outcome.rowsProcessed;
}

void TSQLThread::deloKoncano() {
    formaT.statementCompleted(*this);
}

} // namespace sqltools
