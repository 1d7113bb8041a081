// Work without a database call (a text of 200,000 rows, a sort) done on a worker, its outcome used on the window thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>

namespace ui {

// `work` must touch nothing the window thread uses meanwhile (give it copies, such as a
// GridSnapshot); `done` runs on the owner's thread after it, unless forget() came first. The
// owner's end waits for work under way, so that none outlives what it captured.
class BackgroundWork : public QObject {
    Q_OBJECT

public:
    explicit BackgroundWork(QObject* parent = nullptr);
    ~BackgroundWork() override;

    void run(std::function<void()> work, std::function<void()> done);
    bool isRunning() const { return running_ > 0; }
    // The outcomes of work under way are dropped.
    void forget() { ++generation_; }

signals:
    void idle();

private:
    QList<QPointer<QThread>> threads_;
    quint64 generation_ = 0;
    int running_ = 0;
};

} // namespace ui
