// SessionReach: waiting for a session by trying it, so that giving up never breaks another window's call.
#include "ui/SessionReach.h"

#include "access/Session.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace ui {

namespace {
// How often a waiting worker tries the session again: a closed window's worker ends this soon.
constexpr auto kReachRetry = std::chrono::milliseconds(5);
}

std::function<void()> SessionReach::reaching(const std::shared_ptr<SessionReach>& reach, dbaccess::Session& session,
                                             const QString& holder, std::function<void()> work) {
    return [reach, &session, holder, work = std::move(work)] {
        for (;;) {
            const dbaccess::Session::Reservation reservation(session, holder, std::try_to_lock);
            if (reservation.owns()) {
                reach->reached_ = true;
                if (reach->givenUp_)
                    return;
                work();
                return;
            }
            if (reach->givenUp_)
                return;
            std::this_thread::sleep_for(kReachRetry);
        }
    };
}

bool SessionReach::giveUp() {
    givenUp_ = true;
    return !reached_;
}

} // namespace ui
