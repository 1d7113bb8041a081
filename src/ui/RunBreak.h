// Breaks a worker's own call on a session that other windows share, and never another window's call.
#pragma once

#include <mutex>

namespace dbaccess {
class Session;
}

namespace ui {

// The worker holds the session (Session::reserve) from begin() to end(); only then does a
// requested break reach the session, where it can only meet the worker's own call. A break
// asked for before the worker holds the session, or between its calls, stops the run at its
// next check(). A break that arrives just before a call starts finds nothing to break: the
// window asks again (request) until the run has ended.
class RunBreak {
public:
    // Worker thread.
    void begin();
    void end();
    // Throws ORA-01013 when a break was asked for.
    void check() const;
    bool requested() const;

    // User-interface thread: asks for the break, and breaks the session's call while the worker
    // holds it. A new run starts without a request.
    void request(dbaccess::Session& session);
    void reset();

private:
    mutable std::mutex mutex_;
    bool holding_ = false;
    bool requested_ = false;
};

} // namespace ui
