// The worker that runs one statement of a script on the main session while the script window keeps its messages going.
#pragma once

#include <QString>
#include <QThread>

namespace dbaccess {
class Session;
}

namespace deployment {

// Lives for one statement and frees itself when it ends. It owns no widget and touches no field
// of the window: its result travels by a queued signal, tagged with the run it belongs to.
class TExecSqlThread : public QThread {
    Q_OBJECT

public:
    TExecSqlThread(dbaccess::Session& osOracleThreadT, QString sql, quint64 run, QObject* parent = nullptr);

    // Starts at the lowest priority; the thread deletes itself once finished.
    void startLow();

signals:
    // `threadSQLErr` is empty on success.
    void DeloKoncano(quint64 run, bool threadsqlNapaka, const QString& threadSQLErr);

protected:
    void run() override;

private:
    dbaccess::Session& osOracleThreadT;
    QString sql_;
    quint64 run_;
};

} // namespace deployment
