// Breaks a worker's own call on a session that other windows share, and never another window's call.
#include "ui/RunBreak.h"

#include "access/OracleError.h"
#include "access/Session.h"

namespace ui {

void RunBreak::begin() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void RunBreak::end() {
    std::lock_guard lock(mutex_);
    holding_ = false;
}

void RunBreak::check() const {
    if (requested())
        throw dbaccess::OracleError::fromCode(1013, QStringLiteral("user requested cancel of current operation"));
}

bool RunBreak::requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

void RunBreak::request(dbaccess::Session& session) {
    std::lock_guard lock(mutex_);
    requested_ = true;
    // Never waits for the session: the break itself takes no call lock.
    if (holding_)
        session.breakExecution();
}

void RunBreak::reset() {
    std::lock_guard lock(mutex_);
    requested_ = false;
}

} // namespace ui
