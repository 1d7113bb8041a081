// The job queue's coordinator: one thread per open database that starts due jobs, each on a
// session of its own logged on as the job's user, at most job_queue_processes at a time.
#pragma once

#include "engine/catalog/JobCatalog.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace engine {
class Session;
}

namespace engine::server {

class DatabaseState;
class SessionState;

class JobRunner {
public:
    // `uncommitted` tells whether a transaction has changed a DBMS_JOB job and not yet committed:
    // such a job does not run.
    JobRunner(DatabaseState& db, std::function<bool(std::int64_t job)> uncommitted);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // With 0 no run starts, and runs under way go on.
    void setProcesses(int count);
    int processes() const { return processes_.load(); }
    // Something may have become due: look now, not at the next tick.
    void wake();

    using SchedulerName = std::pair<std::string, std::string>;   // owner, job name
    // Runs the scheduler job in the background soon, whatever its state (RUN_JOB).
    void requestRun(const SchedulerName& job);
    bool isRunning(const SchedulerName& job);
    // A run in a client's own session (RUN_JOB in the current session), so that STOP_JOB finds it.
    void enterForeground(const SchedulerName& job, SessionState& session);
    void leaveForeground(const SchedulerName& job);
    // Breaks the run and returns once it has ended and its state is written; false when the job
    // was not running. `checkBreak` ends the wait when the caller's own call is broken.
    bool stop(const SchedulerName& job, const std::function<void()>& checkBreak);

    // The database closes: no run starts any more; running jobs are broken and waited for.
    void shutdown();

private:
    struct Run {
        std::optional<std::int64_t> job;            // a DBMS_JOB job
        std::optional<SchedulerName> schedulerJob;  // or a scheduler job
        std::unique_ptr<Session> session;           // the job's own session (null for a foreground run)
        SessionState* state = nullptr;
        std::thread thread;
        std::atomic<bool> stopRequested{false};
        bool finished = false;
    };

    void coordinate();
    // Claims due jobs up to `capacity` and gives each a session; runs them on threads of their own.
    void startDueRuns(int capacity);
    void work(Run& run);
    struct JobOutcome execute(Run& run, const std::optional<catalog::JobRow>& job,
                              const std::optional<catalog::SchedulerJobRow>& schedulerJob, double started);
    void finishRun(Run& run, const struct JobOutcome& outcome);
    std::unique_ptr<Session> sessionFor(const std::string& user);
    void breakRun(Run& run);
    Run* findRun(const SchedulerName& job);

    DatabaseState& db_;
    std::function<bool(std::int64_t)> uncommitted_;
    std::atomic<int> processes_{0};

    std::mutex mutex_;
    std::condition_variable changed_;
    bool woken_ = false;
    bool stopping_ = false;
    std::set<SchedulerName> requested_;
    std::list<Run> runs_;
    int nextProcess_ = 0;
    std::thread coordinator_;
};

} // namespace engine::server
