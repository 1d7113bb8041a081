// Runs database work on a worker thread and hands its outcome back on the user-interface thread.
#include "ui/StatementRunner.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "access/Session.h"
#include "ui/StatementThread.h"

namespace ui {

StatementRunner::StatementRunner(QObject* parent) : QObject(parent) {}

StatementRunner::~StatementRunner() {
    for (const Worker& worker : workers_) {
        if (!worker.thread)
            continue;
        if (worker.thread->isRunning() && worker.breakAtEnd)
            worker.session->breakExecution();
        worker.thread->wait();
        delete worker.thread.data();
    }
}

quint64 StatementRunner::start(StatementThread* thread, dbaccess::Session& session) {
    Q_ASSERT(!running_);
    const quint64 run = ++current_;
    workers_.removeIf([](const Worker& worker) { return worker.thread.isNull(); });
    workers_.append({thread, &session});
    session_ = &session;
    running_ = true;
    // Queued: the outcome is read on this object's thread, after the worker has written it.
    connect(thread, &QThread::finished, this, [this, thread, run] { threadFinished(thread, run); }, Qt::QueuedConnection);
    thread->start(QThread::LowestPriority);
    return run;
}

quint64 StatementRunner::run(dbaccess::Session& session, std::function<void()> work) {
    return start(new FunctionThread(std::move(work)), session);
}

quint64 StatementRunner::execute(dbaccess::Session& session, const QString& sql) {
    return run(session, [&session, sql] {
        dbaccess::Query query(session);
        query.setSqlText(sql);
        query.execute();
    });
}

quint64 StatementRunner::open(dbaccess::DataSet& dataSet, dbaccess::Session& session) {
    return run(session, [&dataSet] { dataSet.open(); });
}

void StatementRunner::cancel() {
    if (running_ && session_)
        session_->breakExecution();
}

void StatementRunner::forget() {
    if (!running_)
        return;
    // The thread goes on until its call returns; its outcome then finds no one waiting.
    ++current_;
    running_ = false;
}

void StatementRunner::spareSession() {
    // The run under way is the last one started.
    if (running_ && !workers_.isEmpty())
        workers_.last().breakAtEnd = false;
}

void StatementRunner::threadFinished(StatementThread* thread, quint64 run) {
    const std::optional<dbaccess::OracleError> error = thread->error();
    workers_.removeIf([thread](const Worker& worker) { return worker.thread == thread; });
    thread->deleteLater();
    if (run != current_)
        return;   // a run nobody waits for any more
    running_ = false;
    if (error)
        emit failed(run, *error);
    else
        emit succeeded(run);
    emit finished(run);
}

} // namespace ui
