// One client call on a session: serialized with the session's other calls, shown as ACTIVE
// in V$SESSION while it runs, and the target of a break. Calls nested in a call (the SQL of
// a PL/SQL block) belong to the outer one.
#pragma once

#include "engine/server/SessionState.h"

#include <time.h>

namespace engine::server {

// The time a call starts or ends, for V$SESSION.LAST_CALL_ET, which counts whole seconds: the
// system's coarse clock (the same clock as steady_clock, a tick behind at most) is read without a
// timer read, and every call reads it twice.
inline std::chrono::steady_clock::time_point callTime() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
#endif
    return std::chrono::steady_clock::now();
}

class CallScope {
public:
    explicit CallScope(SessionState& session) : session_(session), lock_(session.callMutex) {
        if (session_.callDepth++ == 0) {
            session_.breakRequested = false;
            session_.lastCallChange = callTime();
            session_.callActive = true;
        }
    }
    ~CallScope() {
        if (--session_.callDepth == 0) {
            session_.callActive = false;
            session_.breakRequested = false;
            session_.lastCallChange = callTime();
        }
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    SessionState& session_;
    std::lock_guard<std::recursive_mutex> lock_;
};

} // namespace engine::server
