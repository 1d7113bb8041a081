// An operation of a window as a chain of steps: database work on a worker thread, each step's outcome handled back on the user-interface thread.
#pragma once

#include "access/OracleError.h"
#include "ui/StatementRunner.h"

#include <QObject>

#include <deque>
#include <functional>
#include <optional>

namespace dbaccess {
class Session;
}

namespace deployment {

// The steps run one after another; nothing waits in an event loop. A step's continuation, on the
// user-interface thread, may show a message and add steps: those run next, in the order added,
// before the steps queued earlier (so a continuation can branch). clear() drops what is queued.
//
//     steps.add(session, [&] { session.logon(...); }, [this](const auto& error) {
//         if (error) showLogonFailure(); else steps.add(session, [&] { ... });
//     });
class OperationSteps : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void()>;   // on the worker; a failure is thrown as OracleError
    using Then = std::function<void(const std::optional<dbaccess::OracleError>&)>;

    explicit OperationSteps(QObject* parent = nullptr);

    // Queues a step on `session` (the one a cancel would break). Without a continuation a failure
    // ends the operation: the queue is dropped and `failed` reports it.
    void add(dbaccess::Session& session, Work work, Then then = {});
    // A step without database work, for what the user-interface thread does between steps.
    void add(std::function<void()> onUiThread);
    void clear();
    // Starts the queued steps when none runs; `finished` follows the last one.
    void start();
    bool isRunning() const { return running_; }

signals:
    void failed(const dbaccess::OracleError& error);
    void finished();

private:
    struct Step {
        dbaccess::Session* session = nullptr;   // null: a step on the user-interface thread
        Work work;
        Then then;
    };

    void runNext();
    void stepDone(const std::optional<dbaccess::OracleError>& error);

    ui::StatementRunner runner_;
    std::deque<Step> queued_;
    std::deque<Step> addedNow_;   // steps added by the continuation that is running
    bool inContinuation_ = false;
    bool running_ = false;
    Then then_;                   // the continuation of the step under way
};

} // namespace deployment
