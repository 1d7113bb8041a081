// A run commits the job's work only when the job succeeds, as Oracle's job queue does.
#include "engine/server/JobExecution.h"

#include "engine/OraError.h"
#include "engine/Session.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine::server {

namespace {

// afterRun compares the running count with >=, so the failure that brings a job's count to this
// value breaks it and parks its next date at kNever.
constexpr std::int64_t kFailuresToBreak = 16;
// Dates here are counted in days, so one minute is 1/1440 of a day; it is the first DBMS_JOB retry
// pause and the scheduler's restart-on-failure delay.
constexpr double kMinute = 1.0 / 1440.0;

// True for a blank expression or the word NULL in any case with any surrounding whitespace, such
// as "  null\n"; evaluateDate then returns empty without running anything.
bool noInterval(const std::string& interval) {
    std::string trimmed = interval;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    // For an all-blank string the first erase has already emptied it; find_last_not_of then gives
    // npos, and npos + 1 wraps to 0, so this erase removes nothing.
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    std::transform(trimmed.begin(), trimmed.end(), trimmed.begin(), [](unsigned char c) { return std::toupper(c); });
    return trimmed.empty() || trimmed == "NULL";
}

// Measured on the monotonic clock, so a change of the system clock during a run does not skew
// JobOutcome::seconds.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `block` with `binds`; commits on success, rolls back on failure.
bool runBlock(Session& session, const std::string& block, BindSet& binds, JobOutcome& outcome) {
    // The commit is inside the try, so a commit that fails counts as a failed run and is followed
    // by the rollback below.
    try {
        session.execute(block, binds);
        session.commit();
        return true;
    } catch (const OraError& e) {
        // The outcome keeps the error from the block or its commit; a failing rollback below does
        // not replace it.
        outcome.errorCode = e.code();
        outcome.error = e.message();
    }
    try {
        session.rollback();
    } catch (const OraError&) {
        // The session goes with the run; what it could not undo stays for the next open.
    }
    return false;
}

} // namespace

// The binds tie the block to runJob: WHAT may read job, change next_date or set broken, and the
// trailer copies next_date back into :mydate and broken into :b as 1 or 0.
std::string JobExecution::wrapWhat(const std::string& what) {
    return "DECLARE\n  job BINARY_INTEGER := :job;\n  next_date DATE := :mydate;\n  broken BOOLEAN := FALSE;\nBEGIN\n" + what +
           "\n  :mydate := next_date;\n  IF broken THEN :b := 1; ELSE :b := 0; END IF;\nEND;";
}

// The declarations match wrapWhat but use constants instead of binds, and WHAT sits under IF 1 =
// 0, so it must compile, with job and next_date in scope, yet none of its statements run.
std::string JobExecution::checkWhat(const std::string& what) {
    return "DECLARE\n  job BINARY_INTEGER := 0;\n  next_date DATE := SYSDATE;\n  broken BOOLEAN := FALSE;\nBEGIN\n"
           "IF 1 = 0 THEN\n" + what + "\nEND IF;\nEND;";
}

// A STORED_PROCEDURE action is taken as a call, so "pkg.proc(1)" becomes "BEGIN pkg.proc(1);
// END;"; any other type except PLSQL_BLOCK gives empty, which createJob rejects and
// runSchedulerJob reports as a failed run.
std::optional<std::string> JobExecution::actionBlock(const std::string& jobType, const std::string& action) {
    if (jobType == "PLSQL_BLOCK") return "BEGIN\n" + action + "\nEND;";
    if (jobType == "STORED_PROCEDURE") return "BEGIN " + action + "; END;";
    return std::nullopt;
}

// The expression is assigned to a DATE bind inside an anonymous block on the session, so it sees
// that session's SYSDATE and functions; errors propagate to the caller, and a NULL result is empty
// just like a blank expression.
std::optional<double> JobExecution::evaluateDate(Session& session, const std::string& expression) {
    if (noInterval(expression)) return std::nullopt;
    BindSet binds;
    binds.declare("D", OraType::Date);
    session.execute("BEGIN :d := " + expression + "; END;", binds);
    const Value& value = binds.find("D")->value;
    if (value.isNull()) return std::nullopt;
    return value.asReal();
}

JobOutcome JobExecution::runJob(Session& session, const catalog::JobRow& job) {
    JobOutcome outcome;
    const auto started = std::chrono::steady_clock::now();
    // Oracle works out the next date before the job starts, so that a long run keeps its rhythm.
    std::optional<double> next;
    try {
        // A failing INTERVAL fails the run before WHAT executes, so nothing is committed or rolled
        // back.
        next = evaluateDate(session, job.interval);
    } catch (const OraError& e) {
        outcome.errorCode = e.code();
        outcome.error = e.message();
        outcome.seconds = secondsSince(started);
        return outcome;
    }
    BindSet binds;
    binds.declare("JOB", OraType::Number).value = Value::integer(job.job);
    // :mydate starts as the precomputed next date, or NULL when there is none, and WHAT may
    // overwrite it through next_date.
    binds.declare("MYDATE", OraType::Date).value = next ? Value::date(*next) : Value::null();
    binds.declare("B", OraType::Number);
    outcome.succeeded = runBlock(session, wrapWhat(job.what), binds, outcome);
    outcome.seconds = secondsSince(started);
    // Only a successful run reads the binds back; after a failure nextDate stays empty and broken
    // stays false, and afterRun applies its retry rules instead.
    if (outcome.succeeded) {
        const Value& date = binds.find("MYDATE")->value;
        if (!date.isNull()) outcome.nextDate = date.asReal();
        outcome.broken = binds.find("B")->value.asInteger() != 0;
    }
    return outcome;
}

JobOutcome JobExecution::runSchedulerJob(Session& session, const catalog::SchedulerJobRow& job, double now) {
    JobOutcome outcome;
    const auto started = std::chrono::steady_clock::now();
    auto block = actionBlock(job.jobType, job.jobAction);
    if (!block) {
        OraError error = unimplemented("job type " + job.jobType);
        outcome.errorCode = error.code();
        outcome.error = error.message();
        return outcome;
    }
    try {
        // An error here fails the run before the action executes.
        outcome.nextDate = evaluateDate(session, job.repeatInterval);
    } catch (const OraError& e) {
        outcome.errorCode = e.code();
        outcome.error = e.message();
        return outcome;
    }
    // A next date that is already past is moved to `now`, so the next run is never scheduled
    // before the start of this one.
    if (outcome.nextDate && *outcome.nextDate < now) outcome.nextDate = now;
    BindSet binds;
    // Scheduler actions take no binds.
    outcome.succeeded = runBlock(session, *block, binds, outcome);
    outcome.seconds = secondsSince(started);
    return outcome;
}

bool JobExecution::afterRun(catalog::JobRow& job, const JobOutcome& outcome, double now) {
    job.totalSeconds += outcome.seconds;
    if (outcome.succeeded) {
        // A successful run that left no next date and did not break the job returns false, and the
        // caller removes the job from the queue.
        if (!outcome.nextDate && !outcome.broken) return false;
        job.lastDate = now;
        job.failures = 0;
        job.broken = outcome.broken;
        job.nextDate = outcome.broken ? kNever : *outcome.nextDate;
        return true;
    }
    // A row with no failure count counts from zero.
    const std::int64_t failures = job.failures.value_or(0) + 1;
    job.failures = failures;
    if (failures >= kFailuresToBreak) {
        job.broken = true;
        job.nextDate = kNever;
    } else {
        // The pause doubles from one minute and is capped at one day: failure 1 waits 1 minute,
        // failure 11 waits 1024 minutes, and failures 12 to 15 wait 1440 minutes (2048 capped to
        // one day).
        job.nextDate = now + std::min(1.0, kMinute * std::pow(2.0, static_cast<double>(failures - 1)));
    }
    return true;
}

bool JobExecution::afterRun(catalog::SchedulerJobRow& job, const JobOutcome& outcome, bool stopped, double now) {
    job.runCount += 1;
    job.lastRunDuration = outcome.seconds;
    // Example: a next date of day 100 with an end date of day 99 does not repeat; with no end
    // date, any next date repeats.
    const bool repeats = outcome.nextDate.has_value() && (!job.endDate || *outcome.nextDate <= *job.endDate);
    // A stopped run updates only the count and duration; failureCount, enabled and nextRunDate
    // stay as they were.
    if (stopped) {
        job.state = "STOPPED";
        return true;
    }
    if (outcome.succeeded) {
        if (repeats && job.enabled) {
            job.state = "SCHEDULED";
            job.nextRunDate = outcome.nextDate;
            return true;
        }
        // A run on demand of a disabled job does not complete its schedule.
        if (job.autoDrop && !repeats && job.enabled) return false;
        job.state = "SUCCEEDED";
        job.enabled = false;
        job.nextRunDate.reset();
        return true;
    }
    job.failureCount += 1;
    // With no MAX_FAILURES set, failures never break the job.
    if (job.maxFailures && job.failureCount >= *job.maxFailures) {
        job.state = "BROKEN";
        job.enabled = false;
        job.nextRunDate.reset();
        return true;
    }
    // Example: with no repeat interval but RESTART_ON_FAILURE set, the job runs again at now +
    // kMinute.
    if (job.enabled && (repeats || job.restartOnFailure)) {
        job.state = "SCHEDULED";
        job.nextRunDate = repeats ? *outcome.nextDate : now + kMinute;
        return true;
    }
    job.state = "FAILED";
    job.enabled = false;
    job.nextRunDate.reset();
    return true;
}

} // namespace engine::server
