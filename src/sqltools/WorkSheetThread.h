// What the two workers of a worksheet share: the window they report to, the statements they use, and the outcome.
#pragma once

#include "sqltools/StatementRun.h"
#include "ui/StatementThread.h"

namespace ui {
class RunBreak;
}

namespace sqltools {

class TfmWorkSheet;
class WorkSheetStatements;

// Lives for one Execute; the statement runner starts it and frees it. Its work touches nothing
// but the worksheet's statements (whose grid is detached meanwhile) and its own fields, and never
// throws: the statement's failure is part of its outcome. The window calls deloKoncano on the
// user-interface thread once the runner reports the run.
class WorkSheetThread : public ui::StatementThread {
    Q_OBJECT

public:
    // The completion, on the user-interface thread.
    virtual void deloKoncano() = 0;

    TfmWorkSheet& formaT;
    bool napakaT = false;
    quint32 errorL = 0;
    quint32 errorP = 0;
    QString errorMSG;
    StatementOutcome outcome;

protected:
    WorkSheetThread(TfmWorkSheet& AForm, WorkSheetStatements& statements, ui::RunBreak& control, StatementRequest request);

    // Keeps the outcome and, for a failure, the error's place and message.
    void takeOutcome(StatementOutcome taken);

    WorkSheetStatements& statements_;
    ui::RunBreak& control_;
    StatementRequest request_;
};

} // namespace sqltools
