// DBMS_JOB's members, each handed to the server's job queue with its arguments read.
#include "engine/plsql/builtins/DbmsJob.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"
#include "engine/plsql/builtins/JobPackages.h"

namespace engine::plsql {

namespace {

// A NULL job number raises ORA-23421 before any queue call is made.
std::int64_t jobNumber(const Value& value) {
    auto job = integerArgument(value);
    if (!job) throw oraError(23421, "job number  is not a job in the job queue");
    return *job;
}

// The SYSDATE default marker is replaced with the context's current time. Any other value goes
// through dateArgument.
std::optional<double> nextDateArgument(const Value& value, BuiltinContext& context) {
    if (isSysdateDefault(value)) return context.now();
    return dateArgument(value);
}

// NULL counts as FALSE, like 0.
bool flag(const Value& value) {
    auto on = integerArgument(value);
    return on && *on != 0;
}

// A NULL argument gives nullopt. CHANGE then passes nothing for that field, just as the
// single-field members do for fields they leave out.
std::optional<std::string> optionalText(const Value& value) {
    if (value.isNull()) return std::nullopt;
    return textArgument(value);
}

} // namespace

// SUBMIT's first parameter is OUT, which receives the new job number. Its INTERVAL defaults to the
// text "null". CHANGE's WHAT, NEXT_DATE and INTERVAL have no defaults and must be passed.
DbmsJob::DbmsJob() {
    const auto job = [] { return inParam("JOB", OraType::Number); };
    members_ = {
        {"SUBMIT",
         {outParam("JOB", OraType::Number), inParam("WHAT", OraType::Varchar2),
          inParam("NEXT_DATE", OraType::Date, sysdateDefault()), inParam("INTERVAL", OraType::Varchar2, Value::text("null")),
          inParam("NO_PARSE", OraType::Boolean, booleanValue(false)), inParam("INSTANCE", OraType::Number, Value::integer(0)),
          inParam("FORCE", OraType::Boolean, booleanValue(false))},
         std::nullopt},
        {"REMOVE", {job()}, std::nullopt},
        {"BROKEN",
         {job(), inParam("BROKEN", OraType::Boolean), inParam("NEXT_DATE", OraType::Date, sysdateDefault())},
         std::nullopt},
        {"RUN", {job(), inParam("FORCE", OraType::Boolean, booleanValue(false))}, std::nullopt},
        {"CHANGE",
         {job(), inParam("WHAT", OraType::Varchar2), inParam("NEXT_DATE", OraType::Date),
          inParam("INTERVAL", OraType::Varchar2), inParam("INSTANCE", OraType::Number, Value::null()),
          inParam("FORCE", OraType::Boolean, booleanValue(false))},
         std::nullopt},
        {"WHAT", {job(), inParam("WHAT", OraType::Varchar2)}, std::nullopt},
        {"NEXT_DATE", {job(), inParam("NEXT_DATE", OraType::Date)}, std::nullopt},
        {"INTERVAL", {job(), inParam("INTERVAL", OraType::Varchar2)}, std::nullopt},
    };
}

Value DbmsJob::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    // The queue is looked up before dispatch, so every member needs one.
    JobQueueService& queue = jobQueueOf(context);
    const std::string& m = member.name;
    if (m == "SUBMIT") {
        JobSubmission job;
        job.what = textArgument(args.at(1));
        job.nextDate = nextDateArgument(args.at(2), context);
        job.interval = textArgument(args.at(3));
        job.noParse = flag(args.at(4));
        // The new job number is written into the OUT slot, and the call returns NULL.
        args.at(0) = Value::integer(queue.submit(context, job));
        return Value::null();
    }
    // Every other member takes JOB first. It is read once here, so a NULL job fails before
    // dispatch.
    const std::int64_t job = jobNumber(args.at(0));
    // Each member maps onto remove, broken, run or change. WHAT, NEXT_DATE and INTERVAL call
    // change with only their own field set. BROKEN, like SUBMIT, turns the SYSDATE default into
    // the current time.
    if (m == "REMOVE") queue.remove(context, job);
    else if (m == "BROKEN") queue.broken(context, job, flag(args.at(1)), nextDateArgument(args.at(2), context));
    else if (m == "RUN") queue.run(context, job);
    else if (m == "CHANGE")
        queue.change(context, job, optionalText(args.at(1)), dateArgument(args.at(2)), optionalText(args.at(3)));
    else if (m == "WHAT") queue.change(context, job, textArgument(args.at(1)), std::nullopt, std::nullopt);
    else if (m == "NEXT_DATE") queue.change(context, job, std::nullopt, dateArgument(args.at(1)), std::nullopt);
    else if (m == "INTERVAL") queue.change(context, job, std::nullopt, std::nullopt, textArgument(args.at(1)));
    else throw unimplemented("DBMS_JOB." + m);
    // All of these are procedures, so they return NULL.
    return Value::null();
}

} // namespace engine::plsql
