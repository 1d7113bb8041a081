// Work that waits for a session another window's work holds, without taking part in that window's call.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace dbaccess {
class Session;
}

namespace ui {

// A worker runs reaching(): it tries the session until no other thread holds it, reserves it in
// the name of `holder` and runs the work. A window that goes away (or gives its work up) meanwhile
// calls giveUp(); the worker then ends within moments without running the work, and since it
// never reached the session, the caller must not break the session's call, which is another
// window's (StatementRunner::spareSession).
class SessionReach {
public:
    static std::function<void()> reaching(const std::shared_ptr<SessionReach>& reach, dbaccess::Session& session,
                                          const QString& holder, std::function<void()> work);
    // True when the work had not reached the session: nothing of it ran, nor will.
    bool giveUp();
    bool reached() const { return reached_; }

private:
    std::atomic<bool> givenUp_{false};
    std::atomic<bool> reached_{false};
};

} // namespace ui
