// The worker that runs one statement of a script on the main session while the script window stays responsive.
#pragma once

#include "ui/StatementThread.h"

#include <QString>

#include <memory>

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
    // After a statement that ran, the first compile error of the unit it created goes into
    // `target`, which the window reads once the runner has reported the run.
    void keepCompileErrorIn(std::shared_ptr<QString> target) { compileError_ = std::move(target); }

protected:
    void work() override;

private:
    dbaccess::Session& osOracleThreadT;
    QString sql_;
    std::shared_ptr<QString> compileError_;
};

} // namespace deployment
