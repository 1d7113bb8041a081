// Calls of object type methods: the member is found again in the type as it stands now (the
// caller was bound to the type it was compiled against) and run from the type body.
#include "engine/plsql/Interpreter.h"

#include "engine/OraError.h"

namespace engine::plsql {

Value Interpreter::callTypeMethod(const Expr& e, Frame& frame) {
    auto body = env_.objectTypeBody(e.ref.name);
    const CompiledUnit* header = body->header.get();
    const Subprogram* declared = nullptr;
    if (header) {
        auto it = header->publicNames.find(e.ref.member);
        if (it != header->publicNames.end())
            for (const Subprogram* s : it->second.subs)
                if (!declared || s->overload == e.ref.overload) declared = s;
    }
    auto impl = declared ? body->implementations.find(declared) : body->implementations.end();
    if (impl == body->implementations.end())
        throw OraError(6508, "ORA-06508: PL/SQL: could not find program unit being called: \"" + e.ref.name + "\"");
    // A type body keeps no state: its members' frames hang off an empty one.
    Frame unitFrame;
    unitFrame.unit = body.get();
    unitFrame.slots.resize(body->frameSize);
    return invoke(*body, *impl->second, &unitFrame, e, frame);
}

} // namespace engine::plsql
