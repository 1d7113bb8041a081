// The worker that opens a worksheet's query into its result data set, and the completion that shows it.
#pragma once

#include "sqltools/WorkSheetThread.h"

namespace sqltools {

class TSelectThread : public WorkSheetThread {
    Q_OBJECT

public:
    TSelectThread(TfmWorkSheet& AForm, WorkSheetStatements& statements, ui::RunBreak& control, StatementRequest request);

    void deloKoncano() override;

protected:
    void work() override;
};

} // namespace sqltools
