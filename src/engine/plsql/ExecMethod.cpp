// Calls of object type methods and the operators on an object's type. A member runs as the
// object's own type has it: an object of a subtype knows its type (the tag construct() gives
// it), and the nearest of its types that implements the member runs. The member is found again
// in the types as they stand now (the caller was bound to the type it was compiled against).
#include "engine/plsql/Interpreter.h"

#include "engine/OraError.h"

namespace engine::plsql {

namespace {

// The member of `spec` named `name` with the parameters of `like` (SELF's type aside).
const Subprogram* sameMember(const CompiledUnit& spec, const std::string& name, const Subprogram& like) {
    auto it = spec.publicNames.find(name);
    if (it == spec.publicNames.end()) return nullptr;
    for (const Subprogram* s : it->second.subs) {
        if (s->method != like.method || s->isFunction != like.isFunction || s->params.size() != like.params.size())
            continue;
        bool same = true;
        for (std::size_t i = 1; i < s->params.size() && same; ++i) same = s->params[i].name == like.params[i].name;
        if (same) return s;
    }
    return nullptr;
}

} // namespace

bool isAtomicallyNull(const Datum& object) {
    if (!object.value.isNull()) return false;
    for (const auto& f : object.fields)
        if (!f.isNull()) return false;
    return true;
}

std::string Interpreter::supertypeOf(const std::string& typeName) {
    auto spec = env_.objectTypeUnit(typeName, false);
    if (!spec) return {};
    auto it = spec->publicNames.find(spec->name);
    if (it == spec->publicNames.end() || !it->second.type.record) return {};
    return it->second.type.record->supertype;
}

bool Interpreter::isOfType(std::string typeName, const std::string& target) {
    for (int depth = 0; !typeName.empty() && depth < 64; ++depth) {
        if (typeName == target) return true;
        typeName = supertypeOf(typeName);
    }
    return false;
}

Value Interpreter::callTypeMethod(const Expr& e, Frame& frame) {
    auto spec = env_.objectTypeUnit(e.ref.name, false);
    const Subprogram* declared = nullptr;
    if (spec) {
        auto it = spec->publicNames.find(e.ref.member);
        if (it != spec->publicNames.end())
            for (const Subprogram* s : it->second.subs)
                if (!declared || s->overload == e.ref.overload) declared = s;
    }
    if (!declared) throw OraError(6508, "ORA-06508: PL/SQL: could not find program unit being called: \"" + e.ref.name + "\"");
    std::string owner = e.ref.name;
    const Subprogram* member = declared;
    // dynamic dispatch: from the object's own type up to the one the call was bound to
    const Expr* self = declared->method == Subprogram::Method::Member && !e.boundArgs.empty() ? e.boundArgs[0].get() : nullptr;
    if (self && (self->ref.kind == RefKind::Variable || self->ref.kind == RefKind::PackageVariable) && self->ref.field < 0) {
        const Datum& object = slot(self->ref, frame);
        if (isAtomicallyNull(object))
            throw PlError(30625, "ORA-30625: method dispatch on NULL SELF argument is disallowed");
        const Value& tag = object.value;
        std::string type = tag.isNull() ? std::string() : tag.asText();
        for (int depth = 0; !type.empty() && type != e.ref.name && depth < 64; ++depth) {
            auto typeSpec = env_.objectTypeUnit(type, false);
            if (!typeSpec) break;
            if (const Subprogram* overriding = sameMember(*typeSpec, e.ref.member, *declared);
                overriding && !overriding->notInstantiable) {
                owner = type;
                member = overriding;
                break;
            }
            type = supertypeOf(type);
        }
    }
    if (member->notInstantiable) throw OraError(4067, "ORA-04067: not executed, " + e.ref.member + " is NOT INSTANTIABLE");
    auto body = env_.objectTypeUnit(owner, true);
    if (!body) throw OraError(4067, "ORA-04067: not executed, type body \"" + owner + "\" does not exist");
    // the body's own view of the type may be newer than the one looked at above
    if (body->header) {
        if (const Subprogram* again = sameMember(*body->header, e.ref.member, *member)) member = again;
    }
    auto impl = body->implementations.find(member);
    if (impl == body->implementations.end())
        throw OraError(6508, "ORA-06508: PL/SQL: could not find program unit being called: \"" + owner + "\"");
    // A type body keeps no state: its members' frames hang off an empty one.
    Frame unitFrame;
    unitFrame.unit = body.get();
    unitFrame.slots.resize(body->frameSize);
    Value result = invoke(*body, *impl->second, &unitFrame, e, frame);
    if (member->method == Subprogram::Method::Constructor && resultDatum_.value.isNull() && member->returnType.record)
        resultDatum_.value = Value::text(member->returnType.record->objectType);
    return result;
}

Value Interpreter::objectOperator(const Expr& e, Frame& frame) {
    Datum object = datumOf(*e.boundArgs[0], frame);
    const auto& staticType = e.boundArgs[0]->ref.type.record;
    std::string type = !object.value.isNull() ? object.value.asText() : staticType ? staticType->objectType : std::string();
    if (e.ref.member == "TREAT") {
        // NULL when the object is not of the type: here an object whose attributes are all NULL
        if (isOfType(type, e.ref.name)) {
            resultDatum_ = std::move(object);
        } else {
            resultDatum_ = Datum();
            resultDatum_.fields.assign(e.ref.type.record ? e.ref.type.record->fields.size() : 0, Value());
        }
        return Value();
    }
    for (std::size_t i = 1; i < e.boundArgs.size(); ++i) {
        std::string target = e.boundArgs[i]->value.asText();
        const bool only = target.rfind("ONLY ", 0) == 0;
        if (only ? type == target.substr(5) : isOfType(type, target)) return Value::integer(1);
    }
    return Value::integer(0);
}

} // namespace engine::plsql
