// Whether a session's statement waits for a lock, as the lock manager tells: no clock involved.
#pragma once

#include <future>
#include <thread>

namespace enginetest {

// True once `session` waits for a lock, false when its statement ended without waiting.
template <class Locks, class SessionId>
bool waitsForLock(Locks& locks, SessionId session, std::future<int>& statement) {
    while (!locks.isWaiting(session)) {
        if (statement.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace enginetest
