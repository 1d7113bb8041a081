// What the two workers of a worksheet share: the window they report to, the statements they use, and the outcome.
#include "sqltools/WorkSheetThread.h"

#include <algorithm>

namespace sqltools {

WorkSheetThread::WorkSheetThread(TfmWorkSheet& AForm, WorkSheetStatements& statements, ui::RunBreak& control,
                                 StatementRequest request)
    : formaT(AForm), statements_(statements), control_(control), request_(std::move(request)) {}

void WorkSheetThread::takeOutcome(StatementOutcome taken) {
    outcome = std::move(taken);
    if (!outcome.error)
        return;
    napakaT = true;
    errorL = static_cast<quint32>(std::max(outcome.error->errorLine(), 0));
    errorP = static_cast<quint32>(std::max(outcome.error->errorPosition(), 0));
    errorMSG = outcome.error->message();
}

} // namespace sqltools
