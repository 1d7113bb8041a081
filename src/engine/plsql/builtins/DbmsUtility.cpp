// DBMS_UTILITY.GET_TIME and FORMAT_ERROR_STACK.
#include "engine/plsql/builtins/DbmsUtility.h"

#include "engine/OraError.h"

#include <chrono>

namespace engine::plsql {

namespace {

// Hundredths of a second from an arbitrary point; only differences mean anything. Kept below
// 2^31 as Oracle's counter wraps, so that it always fits a PLS_INTEGER.
std::int64_t hundredths() {
    auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch()).count() / 10;
    return ticks % 2147483648LL;
}

} // namespace

DbmsUtility::DbmsUtility() {
    members_ = {
        {"GET_TIME", {}, OraType::Number},
        {"FORMAT_ERROR_STACK", {}, OraType::Varchar2},
    };
}

Value DbmsUtility::call(const BuiltinMember& member, std::vector<Value>&, BuiltinContext& context) {
    if (member.name == "GET_TIME") return Value::integer(hundredths());
    if (member.name == "FORMAT_ERROR_STACK") {
        std::string error = context.currentError();
        return error.empty() ? Value::null() : Value::text(error + "\n");
    }
    throw unimplemented("DBMS_UTILITY." + member.name);
}

} // namespace engine::plsql
