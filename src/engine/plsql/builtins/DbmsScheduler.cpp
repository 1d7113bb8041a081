// DBMS_SCHEDULER's members, each handed to the server's job queue with its arguments read.
#include "engine/plsql/builtins/DbmsScheduler.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/JobPackages.h"

namespace engine::plsql {

namespace {

// Reads a BOOLEAN argument as a flag. NULL, or anything integerArgument cannot read, counts as
// false, and any nonzero integer counts as true.
bool flag(const Value& value) {
    auto on = integerArgument(value);
    return on && *on != 0;
}

// A new parameter is built for each member that takes it, defaulting to STOP_ON_FIRST_ERROR. call
// never reads its value, so it only lets callers pass the argument by name or position.
BuiltinParam commitSemantics() {
    return inParam("COMMIT_SEMANTICS", OraType::Varchar2, Value::text("STOP_ON_FIRST_ERROR"));
}

} // namespace

// The lambdas build a new parameter on each use, so every member gets its own JOB_NAME, NAME or
// FORCE entry. The order of each list matters: call reads arguments by index, so a reordering here
// must be matched there.
DbmsScheduler::DbmsScheduler() {
    const auto jobName = [] { return inParam("JOB_NAME", OraType::Varchar2); };
    const auto name = [] { return inParam("NAME", OraType::Varchar2); };
    const auto force = [] { return inParam("FORCE", OraType::Boolean, booleanValue(false)); };
    members_ = {
        {"CREATE_JOB",
         {jobName(), inParam("JOB_TYPE", OraType::Varchar2), inParam("JOB_ACTION", OraType::Varchar2),
          inParam("NUMBER_OF_ARGUMENTS", OraType::Number, Value::integer(0)), inParam("START_DATE", OraType::Date, Value::null()),
          inParam("REPEAT_INTERVAL", OraType::Varchar2, Value::null()), inParam("END_DATE", OraType::Date, Value::null()),
          inParam("JOB_CLASS", OraType::Varchar2, Value::text("DEFAULT_JOB_CLASS")),
          inParam("ENABLED", OraType::Boolean, booleanValue(false)), inParam("AUTO_DROP", OraType::Boolean, booleanValue(true)),
          inParam("COMMENTS", OraType::Varchar2, Value::null()), inParam("CREDENTIAL_NAME", OraType::Varchar2, Value::null()),
          inParam("DESTINATION_NAME", OraType::Varchar2, Value::null())},
         std::nullopt},
        {"ENABLE", {name(), commitSemantics()}, std::nullopt},
        {"DISABLE", {name(), force(), commitSemantics()}, std::nullopt},
        {"RUN_JOB", {jobName(), inParam("USE_CURRENT_SESSION", OraType::Boolean, booleanValue(true))}, std::nullopt},
        {"STOP_JOB", {jobName(), force(), commitSemantics()}, std::nullopt},
        {"DROP_JOB",
         {jobName(), force(), inParam("DEFER", OraType::Boolean, booleanValue(false)), commitSemantics()},
         std::nullopt},
    };
    // SET_ATTRIBUTE gets four overloads, one for each VALUE type. call forwards the type of the
    // overload that was resolved (params.at(2)) with the raw value, so the queue knows how to read
    // it.
    for (OraType type : {OraType::Boolean, OraType::Number, OraType::Varchar2, OraType::Date})
        members_.push_back({"SET_ATTRIBUTE", {name(), inParam("ATTRIBUTE", OraType::Varchar2), inParam("VALUE", type)},
                            std::nullopt});
}

// Maps the package's LOGGING_* names to the values declared in the header. Any other name yields
// nullopt, so the lookup falls through.
std::optional<Value> DbmsScheduler::constant(const std::string& name) const {
    if (name == "LOGGING_OFF") return Value::integer(kLoggingOff);
    if (name == "LOGGING_RUNS") return Value::integer(kLoggingRuns);
    if (name == "LOGGING_FAILED_RUNS") return Value::integer(kLoggingFailedRuns);
    if (name == "LOGGING_FULL") return Value::integer(kLoggingFull);
    return std::nullopt;
}

// Every member's first argument is a job name, so it is read once as target before dispatch. All
// members are procedures and return NULL.
Value DbmsScheduler::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    JobQueueService& queue = jobQueueOf(context);
    const std::string& m = member.name;
    const std::string target = textArgument(args.at(0));
    if (m == "CREATE_JOB") {
        // Indexes 11 and 12 are CREDENTIAL_NAME and DESTINATION_NAME. If either is set, the call
        // raises the unimplemented error before the queue is touched.
        if (!args.at(11).isNull() || !args.at(12).isNull()) throw unimplemented("remote scheduler jobs");
        SchedulerJobDefinition job;
        job.name = target;
        job.jobType = textArgument(args.at(1));
        job.jobAction = textArgument(args.at(2));
        job.startDate = dateArgument(args.at(4));
        job.repeatInterval = textArgument(args.at(5));
        job.endDate = dateArgument(args.at(6));
        job.jobClass = textArgument(args.at(7));
        job.enabled = flag(args.at(8));
        job.autoDrop = flag(args.at(9));
        job.comments = textArgument(args.at(10));
        queue.createJob(context, job);
    } else if (m == "SET_ATTRIBUTE") {
        queue.setAttribute(context, target, textArgument(args.at(1)), args.at(2), member.params.at(2).type);
    } else if (m == "ENABLE") {
        queue.enable(context, target);
    } else if (m == "DISABLE") {
        // For DISABLE, STOP_JOB and DROP_JOB, index 1 is FORCE. For RUN_JOB it is
        // USE_CURRENT_SESSION. Either way, NULL reads as false.
        queue.disable(context, target, flag(args.at(1)));
    } else if (m == "RUN_JOB") {
        queue.runJob(context, target, flag(args.at(1)));
    } else if (m == "STOP_JOB") {
        queue.stopJob(context, target, flag(args.at(1)));
    } else if (m == "DROP_JOB") {
        queue.dropJob(context, target, flag(args.at(1)));
    } else {
        // Reached only by a member listed in the constructor that has no branch above. As the list
        // stands, every member has a branch.
        throw unimplemented("DBMS_SCHEDULER." + m);
    }
    return Value::null();
}

} // namespace engine::plsql
