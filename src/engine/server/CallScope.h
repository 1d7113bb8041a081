// One client call on a session: serialized with the session's other calls, shown as ACTIVE
// in V$SESSION while it runs, and the target of a break. Calls nested in a call (the SQL of
// a PL/SQL block) belong to the outer one.
#pragma once

#include "engine/server/SessionState.h"

namespace engine::server {

class CallScope {
public:
    explicit CallScope(SessionState& session) : session_(session), lock_(session.callMutex) {
        if (session_.callDepth++ == 0) {
            session_.breakRequested = false;
            session_.lastCallChange = std::chrono::steady_clock::now();
            session_.callActive = true;
        }
    }
    ~CallScope() {
        if (--session_.callDepth == 0) {
            session_.callActive = false;
            session_.breakRequested = false;
            session_.lastCallChange = std::chrono::steady_clock::now();
        }
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    SessionState& session_;
    std::lock_guard<std::recursive_mutex> lock_;
};

} // namespace engine::server
