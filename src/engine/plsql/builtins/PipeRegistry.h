// The database pipes of one open database: named queues of messages that its sessions share,
// outside every transaction, with the waits of DBMS_PIPE.
#pragma once

#include "engine/Value.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine::plsql {

// One item of a message, with the type code NEXT_ITEM_TYPE reports.
struct PipeItem {
    enum class Kind { Number = 6, Varchar2 = 9, Date = 12 };
    Kind kind = Kind::Varchar2;
    Value value;

    // What the item takes of a pipe's size and of the session's 4096-byte buffer.
    std::int64_t size() const;
};

using PipeMessage = std::vector<PipeItem>;

// Who asks: private pipes belong to a user; SYSDBA reaches every pipe.
struct PipeCaller {
    std::int64_t userId = 0;
    bool sysdba = false;
};

// What V$DB_PIPES shows of a pipe.
struct PipeInfo {
    std::optional<std::int64_t> ownerId;   // empty for a public pipe
    std::string name;
    bool isPrivate = false;
    std::int64_t size = 0;
};

class PipeRegistry {
public:
    // The results DBMS_PIPE's functions return.
    static constexpr int kSuccess = 0;
    static constexpr int kTimedOut = 1;
    static constexpr std::int64_t kDefaultSize = 8192;

    // Throws an OraError to end a wait (a break of the caller's call).
    using BreakCheck = std::function<void()>;

    // An explicit pipe lives until it is removed. An existing pipe of the caller's is kept
    // (and may grow); one that belongs to someone else: ORA-23322.
    int create(const std::string& name, std::int64_t maxSize, bool isPrivate, const PipeCaller& caller);
    // A pipe the caller may not reach: ORA-23322. No pipe at all is no error.
    int remove(const std::string& name, const PipeCaller& caller);
    void purge(const std::string& name, const PipeCaller& caller);

    // Waits while the pipe is full; a pipe that does not exist is created public and implicit.
    int send(const std::string& name, PipeMessage message, double timeoutSeconds, std::int64_t maxSize,
             const PipeCaller& caller, const BreakCheck& checkBreak);
    // Waits for a message; an implicit pipe that is left empty goes away.
    int receive(const std::string& name, double timeoutSeconds, const PipeCaller& caller,
                const BreakCheck& checkBreak, PipeMessage& message);

    std::vector<PipeInfo> pipes();

private:
    struct Pipe {
        std::optional<std::int64_t> ownerId;
        bool isExplicit = false;
        std::int64_t limit = kDefaultSize;
        std::int64_t used = 0;
        int waiters = 0;   // sessions waiting to receive keep an implicit pipe
        std::deque<PipeMessage> messages;
        std::optional<std::chrono::steady_clock::time_point> lastSend;
    };

    static bool mayUse(const Pipe& pipe, const PipeCaller& caller);
    // Whether messages follow each other so closely that receivers poll rather than wait for a wake.
    static bool streaming(const Pipe& pipe, std::chrono::steady_clock::time_point now);
    // Waits for `ready` until the timeout, breaking off for the caller's break; false on timeout.
    // `step(now)` says how long one wait may sleep before `ready` is asked again.
    template <class Ready, class Step>
    bool waitFor(std::unique_lock<std::mutex>& lock, double timeoutSeconds, const BreakCheck& checkBreak, Ready ready,
                 Step step);
    void dropIfIdle(const std::string& name);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Pipe> pipes_;
};

} // namespace engine::plsql
