#include "engine/server/TriggerUnits.h"

#include "engine/plsql/PlCompileError.h"
#include "engine/server/SessionEnvironment.h"

namespace engine::plsql {

std::shared_ptr<const CompiledUnit> loadTrigger(SessionEnvironment& env, const catalog::TriggerName& name) {
    std::shared_ptr<const CompiledUnit> unit;
    try {
        unit = env.loadUnit(name.owner, name.name, catalog::ObjectType::Trigger);
    } catch (const PlCompileError&) {
        unit.reset();
    }
    if (!unit)
        throw OraError(4098, "ORA-04098: trigger '" + name.owner + "." + name.name + "' is invalid and failed re-validation");
    return unit;
}

OraError inTrigger(const OraError& e, const CompiledUnit& unit) {
    return OraError(e.code(), e.message() + "\nORA-04088: error during execution of trigger '" + unit.qualifiedName() + "'",
                    e.offset());
}

} // namespace engine::plsql
