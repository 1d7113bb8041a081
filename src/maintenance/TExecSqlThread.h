// The refresh window's worker: runs the generated block on the window's second session.
#pragma once

#include "ui/StatementThread.h"

namespace dbaccess {
class Query;
class Session;
}

namespace maintenance {

class TfmRefresh;

// Lives for one run; touches only the window's statement and its SQLErr and SQLNapaka.
class TExecSqlThread : public ui::StatementThread {
    Q_OBJECT

public:
    explicit TExecSqlThread(TfmRefresh& AFormT, dbaccess::Session& osOracleThreadT);

protected:
    void work() override;

private:
    dbaccess::Query& quDynT;
    dbaccess::Session& osOracleThreadT;   // the main session, as the window gives it; the statement has its own
    TfmRefresh& AFormT;
};

} // namespace maintenance
