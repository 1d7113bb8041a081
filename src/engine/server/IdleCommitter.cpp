// The idle committer's loop: sleep, commit what is due, until told to stop.
#include "engine/server/IdleCommitter.h"

namespace engine::server {

IdleCommitter::IdleCommitter(std::chrono::milliseconds period, std::function<void()> commitIfDue)
    : period_(period), commitIfDue_(std::move(commitIfDue)), thread_([this] { run(); }) {}

IdleCommitter::~IdleCommitter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void IdleCommitter::run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period_, [this] { return stop_; })) {
        lock.unlock();
        commitIfDue_();
        lock.lock();
    }
}

} // namespace engine::server
