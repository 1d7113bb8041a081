// What DBMS_JOB and DBMS_SCHEDULER share: the job queue the server offers, and date arguments.
#pragma once

#include "engine/Value.h"
#include "engine/plsql/BuiltinPackage.h"
#include "engine/plsql/builtins/JobQueueService.h"

#include <optional>

namespace engine::plsql {

// The server's job queue; a database without one (a bare engine) has no job queue to offer.
JobQueueService& jobQueueOf(BuiltinContext& context);

// A DATE argument as a Julian day; NULL stays empty.
std::optional<double> dateArgument(const Value& value);

// The default of a DATE parameter that means "now" (DEFAULT SYSDATE); no date is text.
Value sysdateDefault();
bool isSysdateDefault(const Value& value);

} // namespace engine::plsql
