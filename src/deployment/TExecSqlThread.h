// The worker that runs one statement of a script on the main session while the script window stays responsive.
#pragma once

#include "ui/StatementThread.h"

#include <QString>

namespace dbaccess {
class Session;
}

namespace deployment {

// Lives for one statement; the statement runner starts it and frees it. It owns no widget and
// touches no field of the window: the window reads its outcome once the runner reports the run.
class TExecSqlThread : public ui::StatementThread {
    Q_OBJECT

public:
    TExecSqlThread(dbaccess::Session& osOracleThreadT, QString sql, QObject* parent = nullptr);

protected:
    void work() override;

private:
    dbaccess::Session& osOracleThreadT;
    QString sql_;
};

} // namespace deployment
