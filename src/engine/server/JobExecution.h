// Runs one job on a session, as the job queue runs it: the job's PL/SQL wrapped as Oracle wraps
// it, committed when it succeeds and rolled back when it fails; and what the run makes of the job.
#pragma once

#include "engine/catalog/JobCatalog.h"

#include <optional>
#include <string>

namespace engine {
class Session;
}

namespace engine::server {

struct JobOutcome {
    bool succeeded = false;
    bool broken = false;                // the job set its BROKEN variable
    std::optional<double> nextDate;     // DBMS_JOB: when to run again; empty removes the job
    double seconds = 0;                 // how long the run took
    int errorCode = 0;                  // the failure as the job's session saw it
    std::string error;
};

class JobExecution {
public:
    // Far in the future: the NEXT_DATE of a job that is not to run (broken, or without a date).
    static constexpr double kNever = 3182029.5;   // 01-JAN-4000

    // The block a DBMS_JOB run executes, with `job`, `next_date` and `broken` in scope.
    static std::string wrapWhat(const std::string& what);
    // WHAT inside a block that compiles it and runs nothing, for SUBMIT's check.
    static std::string checkWhat(const std::string& what);
    // The block a scheduler job of this type runs; none for a type the engine cannot run.
    static std::optional<std::string> actionBlock(const std::string& jobType, const std::string& action);

    // A date expression (an INTERVAL or REPEAT_INTERVAL) evaluated on `session`; NULL is empty.
    static std::optional<double> evaluateDate(Session& session, const std::string& expression);

    static JobOutcome runJob(Session& session, const catalog::JobRow& job);
    static JobOutcome runSchedulerJob(Session& session, const catalog::SchedulerJobRow& job, double now);

    // The job after a run. DBMS_JOB: false when the job leaves the queue. A failure is retried
    // after a pause that doubles, and the 16th in a row breaks the job.
    static bool afterRun(catalog::JobRow& job, const JobOutcome& outcome, double now);
    // Scheduler: false when the job is dropped (a one-time AUTO_DROP job that completed).
    static bool afterRun(catalog::SchedulerJobRow& job, const JobOutcome& outcome, bool stopped, double now);
};

} // namespace engine::server
