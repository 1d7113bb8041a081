// The database's job queue as DBMS_JOB and DBMS_SCHEDULER see it: the rows, the rules of each
// call, DBMS_JOB's changes held until the caller's transaction ends, and the runner.
#pragma once

#include "engine/catalog/JobCatalog.h"
#include "engine/plsql/builtins/JobQueueService.h"
#include "engine/server/JobRunner.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace engine::server {

class DatabaseState;
class SessionState;

class JobQueue : public plsql::JobQueueService {
public:
    explicit JobQueue(DatabaseState& db);
    ~JobQueue() override;

    // At open: what the last program left running is free again (statement lock not held);
    // the runner starts when job_queue_processes is above 0.
    void start();
    // At close: running jobs are broken and waited for.
    void shutdown();
    // ALTER SYSTEM SET job_queue_processes.
    void setProcesses(int count) { runner_.setProcesses(count); }

    // The session's transaction ended (called without the statement lock): a rollback undoes
    // its DBMS_JOB changes, a commit lets the runner see them.
    void transactionEnded(SessionState& session, bool committed);

    // JobQueueService
    std::int64_t submit(plsql::BuiltinContext& caller, const plsql::JobSubmission& job) override;
    void remove(plsql::BuiltinContext& caller, std::int64_t job) override;
    void broken(plsql::BuiltinContext& caller, std::int64_t job, bool broken, std::optional<double> nextDate) override;
    void change(plsql::BuiltinContext& caller, std::int64_t job, const std::optional<std::string>& what,
                const std::optional<double>& nextDate, const std::optional<std::string>& interval) override;
    void run(plsql::BuiltinContext& caller, std::int64_t job) override;

    void createJob(plsql::BuiltinContext& caller, const plsql::SchedulerJobDefinition& job) override;
    void setAttribute(plsql::BuiltinContext& caller, const std::string& name, const std::string& attribute,
                      const Value& value, OraType type) override;
    void enable(plsql::BuiltinContext& caller, const std::string& names) override;
    void disable(plsql::BuiltinContext& caller, const std::string& names, bool force) override;
    void runJob(plsql::BuiltinContext& caller, const std::string& name, bool useCurrentSession) override;
    void stopJob(plsql::BuiltinContext& caller, const std::string& names, bool force) override;
    void dropJob(plsql::BuiltinContext& caller, const std::string& names, bool force) override;

private:
    // A DBMS_JOB change not yet committed: the row as it was before (none: the job is new).
    struct PendingChange {
        std::int64_t job = 0;
        std::optional<catalog::JobRow> before;
    };
    using SchedulerName = JobRunner::SchedulerName;

    bool uncommitted(std::int64_t job);
    // The session a call of the packages comes from.
    SessionState& sessionOf(plsql::BuiltinContext& caller);
    // The caller's own job (LOG_USER), or ORA-23421.
    catalog::JobRow ownJob(SessionState& session, std::int64_t job);
    // Writes a DBMS_JOB row change in the caller's transaction.
    void changeJob(SessionState& session, std::int64_t job, const std::optional<catalog::JobRow>& after);
    void checkInterval(SessionState& session, const std::string& interval);

    // Scheduler names: OWNER.NAME or NAME in the caller's schema; several separated by commas.
    std::vector<SchedulerName> schedulerNames(SessionState& session, const std::string& names);
    // The job, which the caller may change (its owner, or CREATE ANY JOB); ORA-27475, ORA-27486.
    catalog::SchedulerJobRow schedulerJob(SessionState& session, const SchedulerName& name);
    void store(const catalog::SchedulerJobRow& row);
    // A scheduler call ends the caller's transaction first, as DDL does.
    void commitCaller(SessionState& session);
    void runInSession(SessionState& session, const catalog::SchedulerJobRow& job);

    DatabaseState& db_;
    std::mutex pendingMutex_;
    std::map<int, std::vector<PendingChange>> pending_;   // by SID
    JobRunner runner_;
};

} // namespace engine::server
