// What DML and DDL triggers share: loading a trigger to fire it, and naming it in its errors.
#pragma once

#include "engine/OraError.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/plsql/CompiledUnit.h"

#include <memory>

namespace engine::plsql {

class SessionEnvironment;

// The trigger compiled as it stands; ORA-04098 when it does not compile.
std::shared_ptr<const CompiledUnit> loadTrigger(SessionEnvironment& env, const catalog::TriggerName& name);

// Only a trigger's own errors name it; the error a trigger passes on keeps its first code.
OraError inTrigger(const OraError& e, const CompiledUnit& unit);

} // namespace engine::plsql
