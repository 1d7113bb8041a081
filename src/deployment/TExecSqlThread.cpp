// The worker that runs one statement of a script on the main session while the script window keeps its messages going.
#include "deployment/TExecSqlThread.h"

#include "access/OracleError.h"
#include "access/Query.h"

namespace deployment {

TExecSqlThread::TExecSqlThread(dbaccess::Session& session, QString sql, quint64 run, QObject* parent)
    : QThread(parent), osOracleThreadT(session), sql_(std::move(sql)), run_(run) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TExecSqlThread::startLow() {
    start(QThread::LowestPriority);
}

void TExecSqlThread::run() {
    QString error;
    bool failed = false;
    try {
        dbaccess::Query quDynT(osOracleThreadT);
        quDynT.setSqlText(sql_);
        quDynT.execute();
    } catch (const dbaccess::OracleError& e) {
        failed = true;
        error = e.message();
    } catch (const std::exception& e) {
        failed = true;
        error = QString::fromLocal8Bit(e.what());
    }
    // A failure without a text must still read as a failure on the other side.
    if (failed && error.isEmpty())
        error = QStringLiteral("ERROR");
    emit DeloKoncano(run_, failed, error);
}

} // namespace deployment
