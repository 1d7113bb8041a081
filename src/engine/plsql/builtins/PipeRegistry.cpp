// Pipes as Oracle keeps them: in memory, shared by the sessions of a database, never undone.
#include "engine/plsql/builtins/PipeRegistry.h"

#include "engine/OraError.h"

#include <algorithm>
#include <chrono>

namespace engine::plsql {

namespace {

// A wait looks at the caller's break this often.
constexpr auto kBreakPoll = std::chrono::milliseconds(20);
// A pipe streams while its messages follow each other within kStreamWindow. Its receivers then
// look again every kStreamPoll instead of being woken for each message: waking a sleeping thread
// costs the sender more than the message itself, and a receiver that comes back takes what
// arrived meanwhile without any wake. The first message after a pause still wakes at once.
constexpr auto kStreamWindow = std::chrono::milliseconds(5);
constexpr auto kStreamPoll = std::chrono::milliseconds(1);

OraError privilegeError() { return oraError(23322, "Privilege error accessing pipe"); }

std::int64_t sizeOf(const PipeMessage& message) {
    std::int64_t total = 0;
    for (const auto& item : message) total += item.size();
    return total;
}

} // namespace

std::int64_t PipeItem::size() const {
    switch (kind) {
    case Kind::Number: return 23;
    case Kind::Date: return 8;
    case Kind::Varchar2: break;
    }
    return 3 + (value.isText() ? static_cast<std::int64_t>(value.asText().size()) : 0);
}

bool PipeRegistry::mayUse(const Pipe& pipe, const PipeCaller& caller) {
    return !pipe.ownerId || caller.sysdba || *pipe.ownerId == caller.userId;
}

bool PipeRegistry::streaming(const Pipe& pipe, std::chrono::steady_clock::time_point now) {
    return pipe.lastSend && now - *pipe.lastSend < kStreamWindow;
}

template <class Ready, class Step>
bool PipeRegistry::waitFor(std::unique_lock<std::mutex>& lock, double timeoutSeconds, const BreakCheck& checkBreak,
                           Ready ready, Step step) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    for (;;) {
        if (ready()) return true;
        const auto now = clock::now();
        if (now >= deadline) return false;
        changed_.wait_for(lock, std::min<clock::duration>(step(now), deadline - now));
        if (checkBreak) {
            lock.unlock();
            checkBreak();
            lock.lock();
        }
    }
}

int PipeRegistry::create(const std::string& name, std::int64_t maxSize, bool isPrivate, const PipeCaller& caller) {
    std::lock_guard lock(mutex_);
    auto it = pipes_.find(name);
    if (it != pipes_.end()) {
        Pipe& pipe = it->second;
        // A private pipe cannot become public, nor someone else's pipe become the caller's.
        if (!mayUse(pipe, caller) || (isPrivate && !pipe.ownerId) || (!isPrivate && pipe.ownerId))
            throw privilegeError();
        pipe.isExplicit = true;
        pipe.limit = std::max(pipe.limit, maxSize);
        return kSuccess;
    }
    Pipe pipe;
    if (isPrivate) pipe.ownerId = caller.userId;
    pipe.isExplicit = true;
    pipe.limit = maxSize > 0 ? maxSize : kDefaultSize;
    pipes_.emplace(name, std::move(pipe));
    return kSuccess;
}

int PipeRegistry::remove(const std::string& name, const PipeCaller& caller) {
    {
        std::lock_guard lock(mutex_);
        auto it = pipes_.find(name);
        if (it == pipes_.end()) return kSuccess;
        if (!mayUse(it->second, caller)) throw privilegeError();
        pipes_.erase(it);
    }
    changed_.notify_all();
    return kSuccess;
}

void PipeRegistry::purge(const std::string& name, const PipeCaller& caller) {
    {
        std::lock_guard lock(mutex_);
        auto it = pipes_.find(name);
        if (it == pipes_.end()) return;
        if (!mayUse(it->second, caller)) throw privilegeError();
        it->second.messages.clear();
        it->second.used = 0;
        dropIfIdle(name);
    }
    changed_.notify_all();
}

int PipeRegistry::send(const std::string& name, PipeMessage message, double timeoutSeconds, std::int64_t maxSize,
                       const PipeCaller& caller, const BreakCheck& checkBreak) {
    const std::int64_t size = sizeOf(message);
    bool wake = true;
    {
        std::unique_lock lock(mutex_);
        auto it = pipes_.find(name);
        if (it == pipes_.end()) {
            Pipe pipe;
            pipe.limit = maxSize > 0 ? maxSize : kDefaultSize;
            it = pipes_.emplace(name, std::move(pipe)).first;
        }
        if (!mayUse(it->second, caller)) throw privilegeError();
        it->second.limit = std::max(it->second.limit, maxSize);
        // An empty pipe takes any message, so that a large one cannot wait for ever.
        const bool fits = waitFor(lock, timeoutSeconds, checkBreak, [&] {
            auto found = pipes_.find(name);
            if (found == pipes_.end()) found = pipes_.emplace(name, Pipe{}).first;
            const Pipe& pipe = found->second;
            return pipe.messages.empty() || pipe.used + size <= pipe.limit;
        }, [](auto) { return kBreakPoll; });
        if (!fits) return kTimedOut;
        Pipe& pipe = pipes_.at(name);
        if (!mayUse(pipe, caller)) throw privilegeError();
        pipe.messages.push_back(std::move(message));
        pipe.used += size;
        const auto now = std::chrono::steady_clock::now();
        // The receivers of a streaming pipe look again on their own (see kStreamPoll).
        wake = !streaming(pipe, now);
        pipe.lastSend = now;
    }
    if (wake) changed_.notify_all();
    return kSuccess;
}

int PipeRegistry::receive(const std::string& name, double timeoutSeconds, const PipeCaller& caller,
                          const BreakCheck& checkBreak, PipeMessage& message) {
    {
        std::unique_lock lock(mutex_);
        auto it = pipes_.find(name);
        if (it == pipes_.end()) it = pipes_.emplace(name, Pipe{}).first;
        if (!mayUse(it->second, caller)) throw privilegeError();
        ++it->second.waiters;
        bool got = false;
        try {
            got = waitFor(
                lock, timeoutSeconds, checkBreak,
                [&] {
                    auto found = pipes_.find(name);
                    return found != pipes_.end() && !found->second.messages.empty();
                },
                [&](std::chrono::steady_clock::time_point now) -> std::chrono::steady_clock::duration {
                    auto found = pipes_.find(name);
                    if (found != pipes_.end() && streaming(found->second, now)) return kStreamPoll;
                    return kBreakPoll;
                });
        } catch (...) {
            if (auto found = pipes_.find(name); found != pipes_.end()) --found->second.waiters;
            dropIfIdle(name);
            throw;
        }
        auto found = pipes_.find(name);
        if (found == pipes_.end()) {
            // Removed while the caller waited: the wait ends as a timeout would.
            return kTimedOut;
        }
        Pipe& pipe = found->second;
        --pipe.waiters;
        if (got) {
            message = std::move(pipe.messages.front());
            pipe.messages.pop_front();
            pipe.used -= sizeOf(message);
        }
        dropIfIdle(name);
        if (!got) return kTimedOut;
    }
    changed_.notify_all();
    return kSuccess;
}

void PipeRegistry::dropIfIdle(const std::string& name) {
    auto it = pipes_.find(name);
    if (it == pipes_.end()) return;
    const Pipe& pipe = it->second;
    if (!pipe.isExplicit && pipe.messages.empty() && pipe.waiters == 0) pipes_.erase(it);
}

std::vector<PipeInfo> PipeRegistry::pipes() {
    std::lock_guard lock(mutex_);
    std::vector<PipeInfo> all;
    for (const auto& [name, pipe] : pipes_)
        all.push_back(PipeInfo{pipe.ownerId, name, pipe.ownerId.has_value(), pipe.limit});
    return all;
}

} // namespace engine::plsql
