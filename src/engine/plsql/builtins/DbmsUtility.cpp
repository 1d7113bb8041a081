// DBMS_UTILITY: GET_TIME, GET_CPU_TIME, FORMAT_ERROR_STACK, FORMAT_ERROR_BACKTRACE,
// FORMAT_CALL_STACK, IS_CLUSTER_DATABASE, GET_PARAMETER_VALUE and COMPILE_SCHEMA.
#include "engine/plsql/builtins/DbmsUtility.h"

#include "engine/Binds.h"
#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace engine::plsql {

namespace {

// Hundredths of a second from an arbitrary point; only differences mean anything. Kept below
// 2^31 as Oracle's counter wraps, so that it always fits a PLS_INTEGER.
std::int64_t hundredths() {
    // steady_clock never goes back. Milliseconds divided by 10 give hundredths, e.g. 123456789 ms
    // becomes 12345678.
    auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch()).count() / 10;
    // Example: 2147483650 wraps to 2.
    return ticks % 2147483648LL;
}

// std::clock gives the processor time of the whole process. Scaled to hundredths, e.g. 2500000
// clocks at 1000000 per second give 250, and then wrapped like GET_TIME.
std::int64_t cpuHundredths() { return static_cast<std::int64_t>(std::clock()) * 100 / CLOCKS_PER_SEC % 2147483648LL; }

// Compiles the schema's invalid stored code (or all of it), each unit as ALTER ... COMPILE would.
void compileSchema(const std::string& schema, bool all, BuiltinContext& context) {
    // The owner is bound, not spliced into the text. Only the object-name part of the ALTER is
    // built from strings.
    BindSet binds;
    binds.declare("OWNER", OraType::Varchar2).value = Value::text(schema);
    // Without `all`, only rows whose status is INVALID are kept. Units are compiled in object_id
    // order.
    ExecResult units = context.executeText(
        "SELECT object_type, object_name FROM all_objects WHERE owner = :owner AND object_type IN "
        "('PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY', 'TRIGGER', 'VIEW')" +
            std::string(all ? "" : " AND status = 'INVALID'") + " ORDER BY object_id",
        binds);
    std::vector<std::pair<std::string, std::string>> todo;
    std::vector<Value> row;
    while (units.cursor->fetch(row)) todo.emplace_back(row[0].asText(), row[1].asText());
    for (const auto& [type, name] : todo) {
        // A body compiles as ALTER PACKAGE "S"."N" COMPILE BODY; other units become, e.g., ALTER
        // VIEW "S"."V" COMPILE. The schema is quoted exactly as passed, with no upper-casing.
        std::string what = type == "PACKAGE BODY" ? "PACKAGE \"" + schema + "\".\"" + name + "\" COMPILE BODY"
                                                  : type + " \"" + schema + "\".\"" + name + "\" COMPILE";
        BindSet none;
        context.executeText("ALTER " + what, none);
    }
}

// GET_PARAMETER_VALUE: 0 with INTVAL for a BOOLEAN (1 or 0) or whole-number setting, 1 with
// STRVAL (and its length in INTVAL) for a text one.
Value parameterValue(std::vector<Value>& args, BuiltinContext& context) {
    const std::string name = textArgument(args.at(0));
    auto parameter = context.serverParameter(name);
    // An unknown name raises ORA-20000 carrying the ORU-10052 text.
    if (!parameter) throw oraError(20000, "ORU-10052: unknown parameter " + name);
    std::string value = parameter->value;
    // Types 2 and 4 take the text path. For example, 'abc' gives INTVAL 3 and STRVAL 'abc'; an
    // empty value gives length 0 and STRVAL NULL.
    if (parameter->type == 2 || parameter->type == 4) {
        args.at(1) = Value::integer(static_cast<std::int64_t>(value.size()));
        args.at(2) = value.empty() ? Value::null() : Value::text(value);
        return Value::integer(1);
    }
    // Upper-cased only for the non-text path, so 'true' counts as TRUE.
    for (auto& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // For type 1, TRUE gives 1 and any other text gives 0. Otherwise strtoll reads leading digits:
    // '100M' gives 100 and an empty value gives NULL.
    if (parameter->type == 1) args.at(1) = Value::integer(value == "TRUE" ? 1 : 0);
    else args.at(1) = value.empty() ? Value::null() : Value::integer(std::strtoll(value.c_str(), nullptr, 10));
    // STRVAL is cleared, so a value from an earlier call never remains.
    args.at(2) = Value::null();
    return Value::integer(0);
}

} // namespace

// LISTNO and REUSE_SETTINGS are declared with defaults but never read. COMPILE_ALL defaults to 1
// (true).
DbmsUtility::DbmsUtility() {
    members_ = {
        {"GET_TIME", {}, OraType::Number},
        {"GET_CPU_TIME", {}, OraType::Number},
        {"FORMAT_ERROR_STACK", {}, OraType::Varchar2},
        {"FORMAT_ERROR_BACKTRACE", {}, OraType::Varchar2},
        {"FORMAT_CALL_STACK", {}, OraType::Varchar2},
        {"IS_CLUSTER_DATABASE", {}, OraType::Boolean},
        {"GET_PARAMETER_VALUE",
         {inParam("PARNAM", OraType::Varchar2), inOutParam("INTVAL", OraType::Number), inOutParam("STRVAL", OraType::Varchar2),
          inParam("LISTNO", OraType::Number, Value::integer(1))},
         OraType::Number},
        {"COMPILE_SCHEMA",
         {inParam("SCHEMA", OraType::Varchar2), inParam("COMPILE_ALL", OraType::Boolean, Value::integer(1)),
          inParam("REUSE_SETTINGS", OraType::Boolean, Value::integer(0))},
         std::nullopt},
    };
}

Value DbmsUtility::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    if (member.name == "GET_TIME") return Value::integer(hundredths());
    if (member.name == "GET_CPU_TIME") return Value::integer(cpuHundredths());
    if (member.name == "FORMAT_ERROR_BACKTRACE") {
        std::string trace = context.errorBacktrace();
        // With no backtrace, NULL is returned rather than an empty string.
        return trace.empty() ? Value::null() : Value::text(trace);
    }
    if (member.name == "FORMAT_CALL_STACK") return Value::text(context.callStack());
    if (member.name == "GET_PARAMETER_VALUE") return parameterValue(args, context);
    // One instance serves the database: it is never a cluster.
    if (member.name == "IS_CLUSTER_DATABASE") return booleanValue(false);
    if (member.name == "COMPILE_SCHEMA") {
        std::string schema = textArgument(args.at(0));
        // An empty schema name raises ORA-20000 with the ORU-10013 text before any query runs.
        if (schema.empty()) throw oraError(20000, "ORU-10013: blank was specified for the schema name");
        // A NULL COMPILE_ALL counts as true through value_or(1).
        compileSchema(schema, integerArgument(args.at(1)).value_or(1) != 0, context);
        return Value::null();
    }
    if (member.name == "FORMAT_ERROR_STACK") {
        std::string error = context.currentError();
        // The error text gets a trailing newline. With no current error, NULL is returned.
        return error.empty() ? Value::null() : Value::text(error + "\n");
    }
    // Reached only for a declared member that has no branch above.
    throw unimplemented("DBMS_UTILITY." + member.name);
}

} // namespace engine::plsql
