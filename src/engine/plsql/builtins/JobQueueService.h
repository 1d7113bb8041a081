// What DBMS_JOB and DBMS_SCHEDULER ask of the server: the job queue of the database, which the
// server keeps (rows, transactions, the runner) and offers in the database slot kSlot.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine::plsql {

class BuiltinContext;

// DBMS_JOB.SUBMIT's arguments.
struct JobSubmission {
    std::string what;
    std::optional<double> nextDate;   // Julian day; empty: never
    std::string interval;             // a date expression; "null" or empty: run once
    bool noParse = false;
};

// DBMS_SCHEDULER.CREATE_JOB's arguments.
struct SchedulerJobDefinition {
    std::string name;                 // [owner.]name as given
    std::string jobType;
    std::string jobAction;
    std::optional<double> startDate;
    std::string repeatInterval;
    std::optional<double> endDate;
    std::string jobClass;
    bool enabled = false;
    bool autoDrop = true;
    std::string comments;
};

// Every call acts for the session behind `caller` and throws OraError as Oracle would.
class JobQueueService {
public:
    static constexpr const char* kSlot = "JOB_QUEUE";

    virtual ~JobQueueService() = default;

    // DBMS_JOB: transactional, as the queue is a table of the caller's transaction.
    virtual std::int64_t submit(BuiltinContext& caller, const JobSubmission& job) = 0;
    virtual void remove(BuiltinContext& caller, std::int64_t job) = 0;
    virtual void broken(BuiltinContext& caller, std::int64_t job, bool broken, std::optional<double> nextDate) = 0;
    // Each given value replaces the job's own.
    virtual void change(BuiltinContext& caller, std::int64_t job, const std::optional<std::string>& what,
                        const std::optional<double>& nextDate, const std::optional<std::string>& interval) = 0;
    // Runs the job now in the caller's session.
    virtual void run(BuiltinContext& caller, std::int64_t job) = 0;

    // DBMS_SCHEDULER: each call commits the caller's transaction first, as DDL does. `names`
    // may list several jobs separated by commas.
    virtual void createJob(BuiltinContext& caller, const SchedulerJobDefinition& job) = 0;
    virtual void setAttribute(BuiltinContext& caller, const std::string& name, const std::string& attribute,
                              const Value& value, OraType type) = 0;
    virtual void enable(BuiltinContext& caller, const std::string& names) = 0;
    virtual void disable(BuiltinContext& caller, const std::string& names, bool force) = 0;
    virtual void runJob(BuiltinContext& caller, const std::string& name, bool useCurrentSession) = 0;
    virtual void stopJob(BuiltinContext& caller, const std::string& names, bool force) = 0;
    virtual void dropJob(BuiltinContext& caller, const std::string& names, bool force) = 0;
};

} // namespace engine::plsql
