// Database work of one window, run one piece at a time on the statement runner; a newer fill supersedes an older one.
#include "sqltools/RunQueue.h"

#include <QTimer>

namespace sqltools {

RunQueue::RunQueue(dbaccess::Session& session, QObject* parent) : QObject(parent), session_(session) {
    // Both runner outcomes go to ended; the run id is ignored because only one piece runs at a
    // time.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64) { ended(true, nullptr); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64, const dbaccess::OracleError& error) { ended(false, &error); });
}

void RunQueue::add(Piece piece) {
    if (!piece.slot.isEmpty()) {
        // Each waiting piece of the same slot is told through superseded and removed before the
        // new piece is queued.
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->slot == piece.slot) {
                if (it->superseded)
                    it->superseded();
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        }
        // The running piece of that slot is cancelled only once. Its outcome still arrives through
        // ended, which then reports it as superseded, not done or failed.
        if (running_ && current_.slot == piece.slot && !currentSuperseded_) {
            currentSuperseded_ = true;
            runner_.cancel();
        }
    }
    waiting_.push_back(std::move(piece));
    if (!running_)
        startNext();
}

void RunQueue::startNext() {
    if (running_ || waiting_.empty())
        return;
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    currentSuperseded_ = false;
    runner_.run(session_, current_.work);
}

void RunQueue::ended(bool ok, const dbaccess::OracleError* error) {
    // State is cleared before the handlers run, so a handler that adds a piece starts it at once,
    // and the startNext below then finds the runner busy.
    Piece piece = std::move(current_);
    current_ = {};
    running_ = false;
    const bool superseded = currentSuperseded_;
    currentSuperseded_ = false;
    if (superseded) {
        if (piece.superseded)
            piece.superseded();
    } else if (ok) {
        if (piece.done)
            piece.done();
    } else if (piece.failed) {
        piece.failed(*error);
    }
    startNext();
    // idle is emitted only when neither the handler nor startNext left anything running or
    // waiting.
    if (isIdle())
        emit idle();
}

} // namespace sqltools
