// An operation of a window as a chain of steps: database work on a worker thread, each step's outcome handled back on the user-interface thread.
#include "deployment/OperationSteps.h"

#include <QTimer>

namespace deployment {

OperationSteps::OperationSteps(QObject* parent) : QObject(parent) {
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64) { stepDone(std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64, const dbaccess::OracleError& error) { stepDone(error); });
}

void OperationSteps::add(dbaccess::Session& session, Work work, Then then) {
    Step step{&session, std::move(work), std::move(then)};
    if (inContinuation_)
        addedNow_.push_back(std::move(step));
    else
        queued_.push_back(std::move(step));
}

void OperationSteps::add(std::function<void()> onUiThread) {
    Step step{nullptr, {}, [call = std::move(onUiThread)](const std::optional<dbaccess::OracleError>&) { call(); }};
    if (inContinuation_)
        addedNow_.push_back(std::move(step));
    else
        queued_.push_back(std::move(step));
}

void OperationSteps::clear() {
    queued_.clear();
    addedNow_.clear();
}

void OperationSteps::start() {
    if (running_)
        return;
    running_ = true;
    runNext();
}

void OperationSteps::runNext() {
    if (queued_.empty()) {
        running_ = false;
        emit finished();
        return;
    }
    Step step = std::move(queued_.front());
    queued_.pop_front();
    then_ = std::move(step.then);
    if (step.session) {
        runner_.run(*step.session, std::move(step.work));
        return;
    }
    // Back to the event loop first, so that steps on this thread never nest.
    QTimer::singleShot(0, this, [this] { stepDone(std::nullopt); });
}

void OperationSteps::stepDone(const std::optional<dbaccess::OracleError>& error) {
    const Then then = std::move(then_);
    then_ = {};
    if (then) {
        inContinuation_ = true;
        then(error);
        inContinuation_ = false;
        while (!addedNow_.empty()) {
            queued_.push_front(std::move(addedNow_.back()));
            addedNow_.pop_back();
        }
    } else if (error) {
        clear();
        emit failed(*error);
    }
    runNext();
}

} // namespace deployment
