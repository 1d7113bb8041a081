// A window's database statements, run one after another on the statement runner so that no
// handler waits for the database: each step's work runs on a worker thread, then what it shows
// runs on the window's thread.
#pragma once

#include "access/OracleError.h"
#include "ui/StatementRunner.h"

#include <QObject>

#include <deque>
#include <optional>
#include <functional>

namespace dbaccess {
class Session;
}

namespace maintenance {

// Steps queued while a step's continuation runs come next, before the steps queued earlier, as
// the calls of a handler would. A step that fails hands its error to its own handler, and the steps after it go on; a step
// without a handler of its own drops the steps queued after it (they depended on it) and hands
// its error to the window's. Handlers may queue further steps.
class WindowSteps : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void()>;
    using Done = std::function<void()>;
    using Failed = std::function<void(const dbaccess::OracleError&)>;

    WindowSteps(dbaccess::Session& session, Failed defaultFailure, QObject* parent = nullptr);

    // `work` runs on the worker; `done` and `failed` on the window's thread.
    void add(Work work, Done done = {}, Failed failed = {});
    // Work of the window's own thread, in turn with the steps before it (a question, a check).
    void then(Done done);
    bool busy() const { return running_ || !queue_.empty(); }
    // Breaks the step under way and drops the rest.
    void cancel();

signals:
    // Every queued step has run.
    void idle();

private:
    struct Step {
        Work work;
        Done done;
        Failed failed;
    };

    void next();
    void finished(quint64 run, const dbaccess::OracleError* error);
    // Runs a continuation; what it queues goes to the front of the queue.
    template <class Call>
    void continueWith(Call call);

    dbaccess::Session& session_;
    Failed defaultFailure_;
    ui::StatementRunner runner_;
    std::deque<Step> queue_;
    Step current_;
    quint64 run_ = 0;
    bool running_ = false;
    std::optional<std::size_t> insertAt_;   // set while a continuation runs
};

} // namespace maintenance
