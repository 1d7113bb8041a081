// DBMS_LOCK.SLEEP (and DBMS_SESSION.SLEEP) in short steps, so that a break from another thread
// ends it at once.
#include "engine/plsql/builtins/DbmsLock.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine::plsql {

namespace {

constexpr auto step = std::chrono::milliseconds(20);

void sleepFor(double seconds, BuiltinContext& context) {
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    context.checkBreak();
    for (auto now = clock::now(); now < end; now = clock::now()) {
        std::this_thread::sleep_for(std::min<clock::duration>(step, end - now));
        context.checkBreak();
    }
}

} // namespace

void sleepSeconds(const Value& seconds, BuiltinContext& context) {
    auto n = numberArgument(seconds);
    // Oracle counts in hundredths; anything less is no pause at all.
    if (n && *n >= 0.01) sleepFor(*n, context);
}

DbmsLock::DbmsLock() {
    members_ = {{"SLEEP", {inParam("SECONDS", OraType::Number)}, std::nullopt}};
}

Value DbmsLock::call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) {
    if (member.name != "SLEEP") throw unimplemented("DBMS_LOCK." + member.name);
    sleepSeconds(args.at(0), context);
    return Value::null();
}

} // namespace engine::plsql
