// Runs database work on a worker thread and hands its outcome back on the user-interface thread.
#pragma once

#include "access/OracleError.h"

#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace dbaccess {
class DataSet;
class Session;
}

namespace ui {

class StatementThread;

// One run at a time. Every run gets a number; the outcome of a run that the runner no longer
// waits for (forgotten, or replaced after a cancel) is dropped. Nothing here waits in an event
// loop: the window that started a run stays responsive and learns the outcome by a signal.
// The runs of a runner take turns on one long-lived thread of the runner's (starting a thread
// for every statement cost more than a short statement itself); a forgotten run keeps that
// thread to itself until it ends, and the runs after it get a new one.
//
//     runner.execute(workspace.osOracle, sql);
//     connect(&runner, &StatementRunner::failed, this, [this](quint64, const dbaccess::OracleError& e) { ... });
class StatementRunner : public QObject {
    Q_OBJECT

public:
    explicit StatementRunner(QObject* parent = nullptr);
    // A run still under way is broken and waited for: its thread must not outlive the objects it uses.
    ~StatementRunner() override;

    // Starts `thread` (the runner takes it) on `session`, whose call cancel() breaks. Returns the
    // run number. A run already under way must have ended first.
    quint64 start(StatementThread* thread, dbaccess::Session& session);
    quint64 run(dbaccess::Session& session, std::function<void()> work);
    // Executes one statement text.
    quint64 execute(dbaccess::Session& session, const QString& sql);
    // Opens the data set (a statement that is not a query is executed).
    quint64 open(dbaccess::DataSet& dataSet, dbaccess::Session& session);

    bool isRunning() const { return running_; }
    quint64 currentRun() const { return current_; }

    // Breaks the call under way; the run then fails with ORA-01013 and the session stays usable.
    void cancel();
    // Stops waiting for the run under way: its outcome, when it comes, is dropped.
    void forget();
    // The run under way has not reached its session (it waits for another window's work to let
    // go of it): the runner's end must not break the session, whose call is that other window's.
    void spareSession();

signals:
    void succeeded(quint64 run);
    void failed(quint64 run, const dbaccess::OracleError& error);
    // After succeeded or failed, for whoever only needs to know that the run is over.
    void finished(quint64 run);

private:
    void threadFinished(StatementThread* thread, quint64 run);
    // Runs `thread`'s work on the runner's long-lived thread, started when first needed.
    void carry(StatementThread* thread, quint64 run, std::shared_ptr<std::atomic<bool>> working);
    // The long-lived thread ends once the work it runs now has ended.
    void retireCarrier();

    // Every thread not yet finished, a forgotten one included: none may outlive the runner.
    struct Worker {
        QPointer<StatementThread> thread;
        dbaccess::Session* session;
        bool breakAtEnd = true;
        // Cleared on the thread that runs the work, as the work ends.
        std::shared_ptr<std::atomic<bool>> working;
    };
    QList<Worker> workers_;
    // The long-lived thread and an object living on it, through which work is handed over;
    // retired ones run on until their work ends, and are waited for at the end.
    QThread* carrier_ = nullptr;
    QObject* carrierContext_ = nullptr;
    QList<QPointer<QThread>> retired_;
    dbaccess::Session* session_ = nullptr;
    quint64 current_ = 0;
    bool running_ = false;
};

} // namespace ui
