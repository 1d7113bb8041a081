// BackgroundWork: a function on a worker thread, its continuation on the owner's thread.
#include "ui/BackgroundWork.h"

namespace ui {

BackgroundWork::BackgroundWork(QObject* parent) : QObject(parent) {}

// Waits for each worker that is still alive and then deletes it, so no work outlives what it
// captured. A thread already freed by its deleteLater reads as null and is skipped.
BackgroundWork::~BackgroundWork() {
    for (const QPointer<QThread>& thread : std::as_const(threads_)) {
        if (!thread)
            continue;
        thread->wait();
        delete thread.data();
    }
}

void BackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    QThread* thread = QThread::create(std::move(work));
    // Entries whose threads deleteLater has already freed read as null and are dropped here, so
    // the list does not grow with every run.
    threads_.removeIf([](const QPointer<QThread>& t) { return t.isNull(); });
    threads_.append(thread);
    ++running_;
    // The generation is taken at start. A forget() since then makes it differ, so `done` is
    // skipped, yet the count still drops and idle still fires. The queued slot runs on this
    // object's thread, not the worker's.
    connect(thread, &QThread::finished, this, [this, thread, generation = generation_, done = std::move(done)] {
        thread->deleteLater();
        --running_;
        if (generation == generation_ && done)
            done();
        if (running_ == 0)
            emit idle();
    }, Qt::QueuedConnection);
    thread->start(QThread::LowPriority);
}

} // namespace ui
