// DDL triggers: the session's triggers on its schema and on the database that name the event
// (or DDL), run around the statement with the event's attributes where ORA_SYSEVENT and the
// ORA_DICT_OBJ_ functions read them.
#include "engine/server/PlSqlEngineImpl.h"

#include "engine/catalog/EventTriggers.h"
#include "engine/plsql/Interpreter.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionEnvironment.h"
#include "engine/server/SessionState.h"
#include "engine/server/TriggerUnits.h"

namespace engine::plsql {

namespace {

// The namespace the event attribute functions read (SYS_CONTEXT's store).
constexpr const char* kEventNamespace = "SYS$DDL_EVENT";

bool namesEvent(const std::string& events, const std::string& event) {
    std::size_t from = 0;
    while (from <= events.size()) {
        std::size_t end = events.find(" OR ", from);
        const std::string word = events.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (word == event || word == "DDL") return true;
        if (end == std::string::npos) break;
        from = end + 4;
    }
    return false;
}

} // namespace

void PlSqlEngineImpl::fireEventTriggers(const server::DdlEvent& event, bool before, server::SessionState& session) {
    SessionPlState& state = stateFor(session.sid);
    // Oracle's limit of recursive SQL levels holds a trigger whose DDL fires it again.
    if (state.eventTriggerDepth >= 50) throw OraError(36, "ORA-00036: maximum number of recursive SQL levels (50) exceeded");
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(state.eventTriggerDepth);
    SessionEnvironment env(*this, session, state, false);
    std::vector<catalog::TriggerName> names;
    env.locked([&] { names = catalog::enabledEventTriggers(env.db().connection(), session.user); });
    if (names.empty()) return;
    auto& attributes = session.contexts.namespaces[kEventNamespace];
    const auto kept = attributes;
    attributes = {{"SYSEVENT", event.event}, {"DICT_OBJ_TYPE", event.objectType},
                  {"DICT_OBJ_OWNER", event.owner}, {"DICT_OBJ_NAME", event.name}};
    struct Restore {
        std::map<std::string, std::string>& attributes;
        const std::map<std::string, std::string>& kept;
        ~Restore() { attributes = kept; }
    } restore{attributes, kept};
    for (const auto& name : names) {
        // A trigger does not fire for its own creation.
        if (event.objectType == "TRIGGER" && event.owner == name.owner && event.name == name.name) continue;
        std::shared_ptr<const CompiledUnit> unit = loadTrigger(env, name);
        const Unit& u = unit->unit;
        if ((u.triggerTiming == "BEFORE") != before || !namesEvent(u.triggerEvents, event.event)) continue;
        auto definer = env.runAs(unit->owner);
        try {
            Interpreter(env).runTrigger(*unit, Interpreter::TriggerCall{});
        } catch (const OraError& e) {
            throw inTrigger(e, *unit);
        }
    }
}

} // namespace engine::plsql
