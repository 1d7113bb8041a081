// The job queue's rows in the catalog: DBMS_JOB's queue (JOB$), the jobs it runs now
// (JOBS_RUNNING$) and DBMS_SCHEDULER's jobs (SCHEDULER_JOB$).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

// One DBMS_JOB job. Dates are Julian days.
struct JobRow {
    std::int64_t job = 0;
    std::string logUser;      // who submitted it
    std::string privUser;     // whose rights it runs with
    std::string schemaUser;   // its default schema
    std::optional<double> lastDate;
    std::optional<double> thisDate;   // set while a run has it
    double nextDate = 0;
    double totalSeconds = 0;
    std::string interval = "null";
    std::optional<std::int64_t> failures;
    bool broken = false;
    std::string what;
};

// One DBMS_SCHEDULER job.
struct SchedulerJobRow {
    std::string owner;
    std::string name;
    std::string jobType = "PLSQL_BLOCK";
    std::string jobAction;
    std::optional<double> startDate;
    std::string repeatInterval;       // empty: runs once
    std::optional<double> endDate;
    std::string jobClass = "DEFAULT_JOB_CLASS";
    bool enabled = false;
    bool autoDrop = true;
    std::string state = "DISABLED";
    std::int64_t runCount = 0;
    std::int64_t failureCount = 0;
    std::optional<double> lastStartDate;
    std::optional<double> lastRunDuration;   // seconds
    std::optional<double> nextRunDate;
    std::string comments;
    bool restartable = false;
    std::optional<std::int64_t> maxFailures;
    std::int64_t loggingLevel = 64;
    bool stopOnWindowClose = false;
    bool restartOnRecovery = false;
    bool restartOnFailure = false;
};

// Reads and writes the rows; the caller holds the statement lock and owns the SQLite transaction.
class JobCatalog {
public:
    explicit JobCatalog(sqlite3* db) : db_(db) {}

    std::optional<JobRow> job(std::int64_t job);
    std::int64_t nextJobNumber();
    void insert(const JobRow& row);
    void update(const JobRow& row);
    void remove(std::int64_t job);
    // Jobs not broken, not running and due at `now`, the earliest first.
    std::vector<JobRow> dueJobs(double now);
    // The earliest NEXT_DATE of a job that may run later; none when no job waits.
    std::optional<double> nextDue();
    // Takes the job for a run when no run has it; false when one does.
    bool claim(std::int64_t job, double now, int sid);
    // Gives the job back after a run (the row may be gone meanwhile).
    void release(std::int64_t job);

    std::optional<SchedulerJobRow> schedulerJob(const std::string& owner, const std::string& name);
    void insert(const SchedulerJobRow& row);
    void update(const SchedulerJobRow& row);
    void remove(const std::string& owner, const std::string& name);
    // Enabled jobs in state SCHEDULED whose next run is due at `now`.
    std::vector<SchedulerJobRow> dueSchedulerJobs(double now);
    std::optional<double> nextSchedulerDue();
    // Sets RUNNING and the start date unless the job is RUNNING already.
    bool claim(const std::string& owner, const std::string& name, double now);

    // Files made before the scheduler kept every attribute get the columns they lack.
    void addMissingColumns();

    // What a program that closed (or crashed) left of its runs: DBMS_JOB jobs are free to run
    // again; a running scheduler job is scheduled again when it restarts on recovery, else stopped.
    void recoverRuns(double now);

    // The user a job runs as; none when the user is gone.
    std::optional<std::int64_t> userId(const std::string& user);
    // The job queue's size, as ALTER SYSTEM last set it.
    int jobQueueProcesses();

private:
    sqlite3* db_;
};

} // namespace engine::catalog
