// Steps start from the event loop, never from inside a handler's caller, so that a handler
// that queues several steps finishes before the first one's outcome arrives.
#include "maintenance/WindowSteps.h"

#include <QTimer>

namespace maintenance {

WindowSteps::WindowSteps(dbaccess::Session& session, Failed defaultFailure, QObject* parent)
    : QObject(parent), session_(session), defaultFailure_(std::move(defaultFailure)) {
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { finished(run, nullptr); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { finished(run, &error); });
}

void WindowSteps::add(Work work, Done done, Failed failed) {
    Step step{std::move(work), std::move(done), std::move(failed)};
    if (insertAt_) {
        queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>((*insertAt_)++), std::move(step));
        return;
    }
    queue_.push_back(std::move(step));
    if (!running_ && queue_.size() == 1) QTimer::singleShot(0, this, &WindowSteps::next);
}

template <class Call>
void WindowSteps::continueWith(Call call) {
    const auto outer = insertAt_;
    insertAt_ = 0;
    call();
    insertAt_ = outer;
}

void WindowSteps::then(Done done) { add({}, std::move(done)); }

void WindowSteps::cancel() {
    queue_.clear();
    if (running_) runner_.cancel();
}

void WindowSteps::next() {
    if (running_) return;
    while (!queue_.empty()) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
        if (current_.work) {
            running_ = true;
            run_ = runner_.run(session_, current_.work);
            return;
        }
        // A step of the window's own thread only.
        if (current_.done) continueWith(current_.done);
    }
    emit idle();
}

void WindowSteps::finished(quint64 run, const dbaccess::OracleError* error) {
    if (run != run_) return;
    running_ = false;
    Step step = std::move(current_);
    if (error && step.failed) {
        continueWith([&] { step.failed(*error); });
    } else if (error) {
        // The steps after it depended on it.
        queue_.clear();
        if (defaultFailure_) defaultFailure_(*error);
    } else if (step.done) {
        continueWith(step.done);
    }
    next();
}

} // namespace maintenance
