// The coordinator claims due jobs in the database file, so that no job runs twice, and starts
// each on a thread with a session of its own; the runs report back when they end.
#include "engine/server/JobRunner.h"

#include "engine/OraError.h"
#include "engine/Session.h"
#include "engine/server/CallScope.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/JobExecution.h"
#include "engine/server/SessionState.h"

#include <chrono>
#include <vector>

namespace engine::server {

namespace {

// The coordinator looks at the queue at least this often while it runs.
constexpr auto kTick = std::chrono::seconds(1);
// How often a stop or a shutdown repeats its break: one given between two calls of the job is lost.
constexpr auto kBreakRepeat = std::chrono::milliseconds(20);

} // namespace

JobRunner::JobRunner(DatabaseState& db, std::function<bool(std::int64_t)> uncommitted)
    : db_(db), uncommitted_(std::move(uncommitted)) {}

JobRunner::~JobRunner() { shutdown(); }

void JobRunner::setProcesses(int count) {
    processes_ = count;
    std::lock_guard lock(mutex_);
    if (count > 0 && !coordinator_.joinable() && !stopping_) coordinator_ = std::thread([this] { coordinate(); });
    woken_ = true;
    changed_.notify_all();
}

void JobRunner::wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
}

void JobRunner::requestRun(const SchedulerName& job) {
    std::lock_guard lock(mutex_);
    requested_.insert(job);
    woken_ = true;
    changed_.notify_all();
}

JobRunner::Run* JobRunner::findRun(const SchedulerName& job) {
    for (Run& run : runs_)
        if (run.schedulerJob == job && !run.finished) return &run;
    return nullptr;
}

bool JobRunner::isRunning(const SchedulerName& job) {
    std::lock_guard lock(mutex_);
    return findRun(job) != nullptr;
}

void JobRunner::enterForeground(const SchedulerName& job, SessionState& session) {
    std::lock_guard lock(mutex_);
    Run& run = runs_.emplace_back();
    run.schedulerJob = job;
    run.state = &session;
}

void JobRunner::leaveForeground(const SchedulerName& job) {
    std::lock_guard lock(mutex_);
    for (auto it = runs_.begin(); it != runs_.end(); ++it)
        if (it->schedulerJob == job && !it->thread.joinable() && !it->session) {
            runs_.erase(it);
            break;
        }
    changed_.notify_all();
}

void JobRunner::breakRun(Run& run) {
    run.stopRequested = true;
    if (run.state && run.state->owner) run.state->owner->requestBreak();
}

bool JobRunner::stop(const SchedulerName& job, const std::function<void()>& checkBreak) {
    std::unique_lock lock(mutex_);
    Run* run = findRun(job);
    if (!run) return false;
    while ((run = findRun(job)) != nullptr) {
        breakRun(*run);
        changed_.wait_for(lock, kBreakRepeat);
        if (checkBreak) {
            lock.unlock();
            checkBreak();
            lock.lock();
        }
    }
    return true;
}

void JobRunner::shutdown() {
    std::thread coordinator;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
        coordinator = std::move(coordinator_);
    }
    if (coordinator.joinable()) coordinator.join();
    std::unique_lock lock(mutex_);
    for (;;) {
        bool running = false;
        for (Run& run : runs_)
            if (run.thread.joinable() && !run.finished) {
                breakRun(run);
                running = true;
            }
        if (!running) break;
        changed_.wait_for(lock, kBreakRepeat);
    }
    std::list<Run> done;
    for (auto it = runs_.begin(); it != runs_.end();) {
        auto next = std::next(it);
        if (it->thread.joinable()) done.splice(done.end(), runs_, it);
        it = next;
    }
    lock.unlock();
    for (Run& run : done) run.thread.join();
}

void JobRunner::coordinate() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        std::list<Run> done;
        int active = 0;
        for (auto it = runs_.begin(); it != runs_.end();) {
            auto next = std::next(it);
            if (it->thread.joinable() && it->finished) done.splice(done.end(), runs_, it);
            else if (it->thread.joinable()) ++active;
            it = next;
        }
        const int capacity = processes_.load() - active;
        woken_ = false;
        lock.unlock();
        for (Run& run : done) run.thread.join();
        done.clear();
        if (capacity > 0) {
            try {
                startDueRuns(capacity);
            } catch (const std::exception&) {
                // The queue is looked at again at the next tick; a run never takes the runner down.
            }
        }
        lock.lock();
        changed_.wait_for(lock, kTick, [this] { return stopping_ || woken_; });
    }
}

std::unique_ptr<Session> JobRunner::sessionFor(const std::string& user) {
    std::optional<std::int64_t> userId;
    {
        StatementLock lock(db_, nullptr);
        userId = catalog::JobCatalog(db_.connection()).userId(user);
    }
    if (!userId) return nullptr;
    // Job sessions do not keep the database open: the last client's logoff closes it.
    const std::string process = "J" + std::string(nextProcess_ < 10 ? "00" : nextProcess_ < 100 ? "0" : "") +
                                std::to_string(nextProcess_);
    nextProcess_ = (nextProcess_ + 1) % 1000;
    auto session = db_.createSession(user, *userId, false, ClientInfo{"oracle", "", "oracle (" + process + ")"}, false);
    // As in Oracle, a job works with its owner's direct grants: roles are not enabled in it.
    session->state().rolesEnabled = false;
    return session;
}

void JobRunner::startDueRuns(int capacity) {
    struct Candidate {
        std::optional<std::int64_t> job;
        std::optional<SchedulerName> schedulerJob;
        std::string user;
        bool requested = false;
        std::unique_ptr<Session> session;
        bool claimed = false;
    };
    std::set<SchedulerName> requested;
    {
        std::lock_guard lock(mutex_);
        requested = requested_;
    }
    std::vector<Candidate> candidates;
    std::set<SchedulerName> gone;
    {
        StatementLock lock(db_, nullptr);
        catalog::JobCatalog catalog(db_.connection());
        const double now = db_.now();
        for (const auto& name : requested) {
            auto row = catalog.schedulerJob(name.first, name.second);
            if (!row || row->state == "RUNNING") gone.insert(name);
            else candidates.push_back({std::nullopt, name, row->owner, true, nullptr, false});
        }
        for (const auto& row : catalog.dueSchedulerJobs(now)) {
            SchedulerName name{row.owner, row.name};
            if (!requested.count(name)) candidates.push_back({std::nullopt, name, row.owner, false, nullptr, false});
        }
        for (const auto& row : catalog.dueJobs(now))
            if (!uncommitted_(row.job)) candidates.push_back({row.job, std::nullopt, row.privUser, false, nullptr, false});
    }
    if (candidates.size() > static_cast<std::size_t>(capacity)) candidates.resize(static_cast<std::size_t>(capacity));
    for (Candidate& candidate : candidates) candidate.session = sessionFor(candidate.user);
    {
        StatementLock lock(db_, nullptr);
        catalog::JobCatalog catalog(db_.connection());
        const double now = db_.now();
        db_.runUnlogged("ORA$JOBQ", [&] {
            for (Candidate& candidate : candidates) {
                if (!candidate.session) continue;
                candidate.claimed = candidate.job ? catalog.claim(*candidate.job, now, candidate.session->sessionId())
                                                  : catalog.claim(candidate.schedulerJob->first, candidate.schedulerJob->second, now);
            }
        });
    }
    std::lock_guard lock(mutex_);
    for (const auto& name : gone) requested_.erase(name);
    for (Candidate& candidate : candidates) {
        if (candidate.requested) requested_.erase(*candidate.schedulerJob);
        if (!candidate.claimed || stopping_) continue;
        Run& run = runs_.emplace_back();
        run.job = candidate.job;
        run.schedulerJob = candidate.schedulerJob;
        run.session = std::move(candidate.session);
        run.state = &run.session->state();
        run.thread = std::thread([this, &run] { work(run); });
    }
    // Sessions of candidates that were not claimed log off here, outside every lock.
}

void JobRunner::work(Run& run) {
    std::optional<catalog::JobRow> job;
    std::optional<catalog::SchedulerJobRow> schedulerJob;
    {
        StatementLock lock(db_, nullptr);
        catalog::JobCatalog catalog(db_.connection());
        if (run.job) job = catalog.job(*run.job);
        else schedulerJob = catalog.schedulerJob(run.schedulerJob->first, run.schedulerJob->second);
    }
    const JobOutcome outcome = execute(run, job, schedulerJob, db_.now());
    finishRun(run, outcome);
    // The session logs off before the run counts as ended, so that its work is over when STOP_JOB returns.
    std::unique_ptr<Session> gone;
    {
        std::lock_guard lock(mutex_);
        gone = std::move(run.session);
        run.state = nullptr;
    }
    gone.reset();
    std::lock_guard lock(mutex_);
    run.finished = true;
    changed_.notify_all();
}

JobOutcome JobRunner::execute(Run& run, const std::optional<catalog::JobRow>& job,
                              const std::optional<catalog::SchedulerJobRow>& schedulerJob, double started) {
    Session& session = *run.session;
    // The job's session is busy with one call for the whole run, as V$SESSION shows it.
    CallScope call(session.state());
    JobOutcome outcome;
    try {
        if (run.stopRequested) throw oraError(1013);
        if (job) {
            // The job runs in its own default schema.
            if (job->schemaUser != job->privUser) {
                BindSet binds;
                session.execute("ALTER SESSION SET CURRENT_SCHEMA = \"" + job->schemaUser + "\"", binds);
            }
            outcome = JobExecution::runJob(session, *job);
        } else if (schedulerJob) {
            outcome = JobExecution::runSchedulerJob(session, *schedulerJob, started);
        }
    } catch (const OraError& e) {
        outcome.errorCode = e.code();
        outcome.error = e.message();
    }
    return outcome;
}

void JobRunner::finishRun(Run& run, const JobOutcome& outcome) {
    bool closing;
    {
        std::lock_guard lock(mutex_);
        closing = stopping_;
    }
    StatementLock lock(db_, nullptr);
    catalog::JobCatalog catalog(db_.connection());
    const double now = db_.now();
    db_.runUnlogged("ORA$JOBQ", [&] {
        if (run.job) {
            catalog.release(*run.job);
            // A closing database leaves the job due, to run again at the next open.
            if (closing) return;
            auto row = catalog.job(*run.job);
            if (!row) return;   // removed while it ran
            if (JobExecution::afterRun(*row, outcome, now)) catalog.update(*row);
            else catalog.remove(row->job);
            return;
        }
        // A closing database leaves the scheduler job RUNNING, as a crash would: the next open
        // restarts it when it restarts on recovery.
        if (closing) return;
        auto row = catalog.schedulerJob(run.schedulerJob->first, run.schedulerJob->second);
        if (!row) return;
        if (JobExecution::afterRun(*row, outcome, run.stopRequested.load(), now)) catalog.update(*row);
        else catalog.remove(row->owner, row->name);
    });
}

} // namespace engine::server
