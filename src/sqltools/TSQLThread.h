// The worker that executes a worksheet's statement that is not a query, and the completion that reports it.
#pragma once

#include "sqltools/WorkSheetThread.h"

namespace sqltools {

// After the statement it probes for compile errors and reads the server output.
class TSQLThread : public WorkSheetThread {
    Q_OBJECT

public:
    TSQLThread(TfmWorkSheet& AForm, WorkSheetStatements& statements, ui::RunBreak& control, StatementRequest request);

    void deloKoncano() override;

    quint32 iRowsProcessed = 0;

protected:
    void work() override;
};

} // namespace sqltools
