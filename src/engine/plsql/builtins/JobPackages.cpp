// The glue both job packages use to reach the server's job queue.
#include "engine/plsql/builtins/JobPackages.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

namespace engine::plsql {

namespace {

constexpr const char* kSysdate = "SYSDATE";

} // namespace

JobQueueService& jobQueueOf(BuiltinContext& context) {
    // The slot is filled by the server, and the cast relies on it holding a JobQueueService.
    auto& slot = context.databaseSlot(JobQueueService::kSlot);
    if (!slot) throw unimplemented("job queue");
    return *std::static_pointer_cast<JobQueueService>(slot);
}

std::optional<double> dateArgument(const Value& value) {
    if (value.isNull()) return std::nullopt;
    // A numeric value is taken as the Julian day itself; any other non-NULL value raises ORA-6502.
    if (value.isNumeric()) return value.asReal();
    throw oraError(6502, "");
}

Value sysdateDefault() { return Value::text(kSysdate); }

// Only the exact sentinel text matches, while real dates arrive numeric, so the two cannot be
// confused.
bool isSysdateDefault(const Value& value) { return value.isText() && value.asText() == kSysdate; }

} // namespace engine::plsql
