// Runs database work on a worker thread and hands its outcome back on the user-interface thread.
#include "ui/StatementRunner.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "access/Session.h"
#include "ui/StatementThread.h"

namespace ui {

StatementRunner::StatementRunner(QObject* parent) : QObject(parent) {}

StatementRunner::~StatementRunner() {
    for (const Worker& worker : workers_)
        if (worker.thread && worker.working->load() && worker.breakAtEnd)
            worker.session->breakExecution();
    // No work may outlive the runner: every thread of its own ends once its work has.
    retireCarrier();
    for (const QPointer<QThread>& carrier : retired_)
        if (carrier)
            carrier->wait();
    for (const QPointer<QThread>& carrier : retired_)
        delete carrier.data();
    for (const Worker& worker : workers_)
        delete worker.thread.data();
}

quint64 StatementRunner::start(StatementThread* thread, dbaccess::Session& session) {
    Q_ASSERT(!running_);
    const quint64 run = ++current_;
    workers_.removeIf([](const Worker& worker) { return worker.thread.isNull(); });
    auto working = std::make_shared<std::atomic<bool>>(true);
    workers_.append({thread, &session, true, working});
    session_ = &session;
    running_ = true;
    carry(thread, run, std::move(working));
    return run;
}

void StatementRunner::carry(StatementThread* thread, quint64 run, std::shared_ptr<std::atomic<bool>> working) {
    if (!carrier_) {
        carrier_ = new QThread;
        carrier_->setObjectName(QStringLiteral("StatementRunner"));
        carrierContext_ = new QObject;
        carrierContext_->moveToThread(carrier_);
        carrier_->start(QThread::LowestPriority);
    }
    QMetaObject::invokeMethod(
        carrierContext_,
        [this, thread, run, working] {
            thread->run();
            working->store(false);
            // Queued: the outcome is read on this object's thread, after the work has written it.
            // The runner outlives the work (it waits for its threads), not necessarily the call.
            QMetaObject::invokeMethod(this, [this, thread, run] { threadFinished(thread, run); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void StatementRunner::retireCarrier() {
    if (!carrier_)
        return;
    QThread* carrier = carrier_;
    QObject* context = carrierContext_;
    carrier_ = nullptr;
    carrierContext_ = nullptr;
    // After the work handed to it before: the object on it goes as the thread ends.
    QMetaObject::invokeMethod(
        context,
        [context, carrier] {
            context->deleteLater();
            carrier->quit();
        },
        Qt::QueuedConnection);
    connect(carrier, &QThread::finished, carrier, &QObject::deleteLater);
    retired_.removeIf([](const QPointer<QThread>& retired) { return retired.isNull(); });
    retired_.append(carrier);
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
    // The work goes on until its call returns, on a thread the runs after it do not share; its
    // outcome then finds no one waiting.
    ++current_;
    running_ = false;
    retireCarrier();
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
