// The worker that opens a worksheet's query into its result data set, and the completion that shows it.
#include "sqltools/TSelectThread.h"

#include "sqltools/TfmWorkSheet.h"

namespace sqltools {

TSelectThread::TSelectThread(TfmWorkSheet& AForm, WorkSheetStatements& statements, ui::RunBreak& control,
                             StatementRequest request)
    : WorkSheetThread(AForm, statements, control, std::move(request)) {}

void TSelectThread::work() {
    takeOutcome(StatementRun(statements_, control_).query(request_));
}

void TSelectThread::deloKoncano() {
    formaT.queryCompleted(*this);
}

} // namespace sqltools
