// The thread that ends a database's group of work after a short idle period, so that the
// write-ahead log stops growing and other connections stop waiting while nobody is committing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::server {

class IdleCommitter {
public:
    // `commitIfDue` runs about every `period` until the committer goes; it takes the statement
    // lock itself and commits when the group has been open long enough.
    IdleCommitter(std::chrono::milliseconds period, std::function<void()> commitIfDue);
    ~IdleCommitter();   // stops and joins the thread
    IdleCommitter(const IdleCommitter&) = delete;
    IdleCommitter& operator=(const IdleCommitter&) = delete;

private:
    void run();

    std::chrono::milliseconds period_;
    std::function<void()> commitIfDue_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace engine::server
