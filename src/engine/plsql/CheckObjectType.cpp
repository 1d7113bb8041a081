// Object types' methods as the checker binds them: calls on an object (obj.method(args), SELF
// passed as the first argument), static calls through the type's name, user-defined
// constructors before the attribute constructor, and a type body's members against the type.
#include "engine/plsql/Checker.h"

#include "engine/OraError.h"

namespace engine::plsql {

namespace {

// An object type is a record whose objectType is set; a plain record type leaves objectType empty,
// so isObject gives false for it.
bool isObject(const PlType& type) { return type.record && !type.record->objectType.empty(); }

// Scores how well an argument's type suits a parameter: 2 when both are character, both are
// numeric, or both have the same base type, and 0 otherwise or when the argument's type is still
// Unknown. chooseMethod adds up these scores for each overload, so with overloads taking (NUMBER)
// and (VARCHAR2), a numeric argument scores 2 for the first and 0 for the second.
int fit(const PlType& arg, const PlType& param) {
    if (arg.base == BaseType::Unknown) return 0;
    if (arg.isCharacter() && param.isCharacter()) return 2;
    if (arg.isNumeric() && param.isNumeric()) return 2;
    if (arg.base == param.base) return 2;
    return 0;
}

} // namespace

// Inside a type body, a bare name that is not declared in scope but is an attribute of SELF's
// object type is rewritten in place as SELF.name, so x becomes SELF.x. In any other case the
// expression is left untouched for the caller to resolve.
void Checker::selfAttribute(Expr& e) {
    if (result_->unit.kind != UnitKind::TypeBody || e.parts.empty() || lookup(e.parts[0])) return;
    const Symbol* self = lookup("SELF");
    if (!self || self->kind != Symbol::Kind::Variable || !isObject(self->type)) return;
    // A negative index means the name is not an attribute of SELF's type, so it stays as written.
    if (self->type.record->index(e.parts[0]) < 0) return;
    e.parts.insert(e.parts.begin(), "SELF");
}

// Inside a type body, a call by bare name becomes SELF.name(...) and is checked as a method call,
// so the object's own type chooses the overload. This happens only when every overload is a MEMBER
// method and SELF is an object variable. Any other unit kind, an empty overload set, a STATIC or
// constructor overload, or a missing SELF gives nullopt, and the caller then binds the call some
// other way.
std::optional<PlType> Checker::implicitSelf(Expr& e, const Symbol& subprograms, bool asStatement) {
    if (result_->unit.kind != UnitKind::TypeBody || subprograms.subs.empty()) return std::nullopt;
    for (const Subprogram* s : subprograms.subs)
        if (s->method != Subprogram::Method::Member) return std::nullopt;
    const Symbol* self = lookup("SELF");
    if (!self || self->kind != Symbol::Kind::Variable || !isObject(self->type)) return std::nullopt;
    // SELF.member(...): chosen by the object's own type as any member call is
    e.parts.insert(e.parts.begin(), "SELF");
    return checkMethodCall(e, asStatement);
}

// Picks from subs the overload of the given kind that binds e's arguments and has the highest fit
// score. Functions are skipped for a statement and procedures for an expression. On a tie the
// earlier overload stays, because only a strictly higher score replaces it. e.boundArgs is always
// reset to the winner's binding, or left empty when nothing binds, so a failed attempt never
// leaves its own binding behind.
const Subprogram* Checker::chooseMethod(Expr& e, const std::vector<const Subprogram*>& subs, Subprogram::Method kind,
                                        bool asStatement) {
    const Subprogram* best = nullptr;
    int bestScore = -1;
    std::vector<ExprPtr> bestArgs;
    for (const Subprogram* s : subs) {
        if (s->method != kind || s->isFunction == asStatement) continue;
        // A constructor's SELF is the object it makes, never an argument.
        std::vector<ParamDecl> params(s->params.begin() + (kind == Subprogram::Method::Constructor ? 1 : 0), s->params.end());
        // bindArguments fills e.boundArgs, which is scored right away and copied only for the
        // current best candidate.
        if (!bindArguments(e, params)) continue;
        int score = 0;
        for (std::size_t i = 0; i < params.size(); ++i)
            if (e.boundArgs[i]) score += fit(e.boundArgs[i]->ref.type, params[i].type);
        if (score > bestScore) {
            best = s;
            bestScore = score;
            bestArgs = e.boundArgs;
        }
    }
    // The constructor's binding is shifted by one null slot so that boundArgs lines up again with
    // the full parameter list, SELF included; bindMethod indexes it that way and skips the null.
    if (best && kind == Subprogram::Method::Constructor) bestArgs.insert(bestArgs.begin(), nullptr);
    e.boundArgs = bestArgs;
    return best;
}

// A member named after a call that gives an object (f().m, t.s().m): the result is not held
// anywhere a member could be read or called on, so a member is refused by name; a name that is
// no member of the result is undeclared.
void Checker::refuseMemberOfResult(const Expr& e, const PlType& result) {
    // A name counts as a member if it is an attribute of the result's record or, for an object
    // type, a method that hasMethod finds on the type or one of its supertypes.
    const bool member = result.record && (result.record->index(e.text) >= 0 ||
                                          (!result.record->objectType.empty() &&
                                           hasMethod(result.record->objectType, e.text, e.pos)));
    // A name that is a member is not reported here; it goes on to the not-implemented error with
    // code 3001.
    if (!member) error(302, "component '" + e.text + "' must be declared", e.pos);
    throw PlCompileError(unimplemented("members of a call's or an element's object").message(), e.pos.offset,
                         e.pos.line, e.pos.column, 3001);
}

// Walks from the type up through its supertypes, reading each one's compiled specification, and
// looks for a public name that holds subprograms. Each supertype's name comes from the record
// stored under the unit's own name. The walk gives false after 64 levels, at a type with no
// supertype, or at a type whose unit cannot be found.
bool Checker::hasMethod(const std::string& typeName, const std::string& method, SourcePos pos) {
    std::string name = typeName;
    for (int depth = 0; !name.empty() && depth < 64; ++depth) {
        auto unit = objectTypeUnit(name, pos);
        if (!unit) return false;
        auto it = unit->publicNames.find(method);
        if (it != unit->publicNames.end() && it->second.kind == Symbol::Kind::Subprograms) return true;
        auto type = unit->publicNames.find(unit->name);
        name = type != unit->publicNames.end() && type->second.type.record ? type->second.type.record->supertype
                                                                           : std::string();
    }
    return false;
}

// Records on e that the call goes to a stored type method: the type's name, the method's name, the
// chosen overload and its return type. First, any argument bound to a parameter that is not IN is
// checked as an assignment target. The type returned is whatever fieldOfResult derives from e.
PlType Checker::bindMethod(Expr& e, const std::string& typeName, const Subprogram& sub) {
    for (std::size_t i = 0; i < sub.params.size() && i < e.boundArgs.size(); ++i)
        if (e.boundArgs[i] && sub.params[i].mode != ParamMode::In) checkTarget(*e.boundArgs[i]);
    e.ref.kind = RefKind::StoredCall;
    e.ref.typeMethod = true;
    e.ref.name = typeName;
    e.ref.member = sub.name;
    e.ref.sub = &sub;
    e.ref.overload = sub.overload;
    e.ref.type = sub.returnType;
    return fieldOfResult(e);
}

// Binds TYPE(args) for an object type. A user-defined constructor is tried first through
// chooseMethod. If none binds, the attribute constructor needs exactly one argument per attribute,
// so a type with three attributes needs three arguments.
PlType Checker::constructObject(Expr& e, const Symbol& type, const std::string& name) {
    const RecordType& record = *type.type.record;
    // A user-defined constructor wins over the attribute constructor of the same signature.
    if (const Subprogram* sub = chooseMethod(e, type.subs, Subprogram::Method::Constructor, false)) {
        // The type's catalog object is found by splitting objectType at its dot into owner and
        // name, and a dependency on that object is recorded.
        auto object = env_.findObject(record.objectType.substr(0, record.objectType.find('.')),
                                      record.objectType.substr(record.objectType.find('.') + 1));
        if (object) result_->dependencies.insert(object->objectId);
        return bindMethod(e, record.objectType, *sub);
    }
    if (record.objectType.empty() || e.args.size() != record.fields.size())
        error(306, "wrong number or types of arguments in call to '" + name + "'", e.pos);
    // A member named after the constructor call, as in T(...).x, is refused.
    if (!e.text.empty()) refuseMemberOfResult(e, type.type);
    // The attribute constructor is bound with its arguments in the order given, and its result is
    // typed as the object type itself.
    e.ref.kind = RefKind::CollectionConstructor;
    e.boundArgs = e.args;
    e.ref.type = type.type;
    return e.ref.type;
}

// Finds the compiled specification of an OWNER.NAME type as it is stored at pos. A dependency is
// recorded only when a unit is found; the result is null when the catalog has no such object or
// storedUnitAt gives none.
std::shared_ptr<const CompiledUnit> Checker::objectTypeUnit(const std::string& typeName, SourcePos pos) {
    const auto dot = typeName.find('.');
    auto object = env_.findObject(typeName.substr(0, dot), typeName.substr(dot + 1));
    if (!object) return nullptr;
    auto unit = storedUnitAt(*object, pos);
    if (unit) result_->dependencies.insert(object->objectId);
    return unit;
}

// Rewrites a comparison of two objects into a comparison of scalar values. With a MAP method, a =
// b becomes a.map() = b.map(); with only an ORDER method, it becomes a.order(b) compared with 0.
// The methods are taken from the left operand's type, and a comparison that does not have two
// object operands is left alone.
void Checker::compareObjects(Expr& e) {
    if (e.args.size() != 2 || !isObject(e.args[0]->ref.type) || !isObject(e.args[1]->ref.type)) return;
    const std::string& typeName = e.args[0]->ref.type.record->objectType;
    auto unit = objectTypeUnit(typeName, e.pos);
    const Subprogram* map = nullptr;
    const Subprogram* order = nullptr;
    if (unit)
        for (const auto& [name, symbol] : unit->publicNames)
            for (const Subprogram* s : symbol.subs) {
                // If the specification lists more than one MAP or ORDER method, the last one met
                // in publicNames' iteration order is used.
                if (s->mapMethod) map = s;
                if (s->orderMethod) order = s;
            }
    if (!map && !order)
        error(526, "A MAP or ORDER function is required for comparing objects in PL/SQL", e.pos);
    // Builds a call whose first argument is the object as SELF and whose second, if given, is the
    // argument. The call is bound like any member call, and MAP is chosen whenever the type has
    // one.
    auto methodOf = [&](ExprPtr object, ExprPtr argument) {
        auto call = std::make_shared<Expr>();
        call->kind = ExprKind::Call;
        call->pos = object->pos;
        call->parts = {map ? map->name : order->name};
        call->args = {std::move(object)};
        if (argument) call->args.push_back(std::move(argument));
        if (!chooseMethod(*call, {map ? map : order}, Subprogram::Method::Member, false))
            error(306, "wrong number or types of arguments in call to '" + call->parts[0] + "'", e.pos);
        bindMethod(*call, typeName, map ? *map : *order);
        return call;
    };
    if (map) {
        // objects compare as their MAP values do
        e.args[0] = methodOf(e.args[0], nullptr);
        e.args[1] = methodOf(e.args[1], nullptr);
        return;
    }
    // a ORDER b compares as the sign of a.order(b) against 0
    e.args[0] = methodOf(e.args[0], e.args[1]);
    auto zero = std::make_shared<Expr>();
    zero->kind = ExprKind::Literal;
    zero->pos = e.pos;
    zero->value = Value::integer(0);
    zero->literalType = PlType::of(BaseType::Number);
    // The literal 0 is checked like written source so that it carries its type into the
    // comparison.
    checkExpr(*zero);
    e.args[1] = zero;
}

// Binds prefix.method(args) when the prefix names an object or an object type; for a.b.m, prefix
// is a.b and method is m. A variable, package variable, SELF or attribute makes a MEMBER call with
// the object prepended as SELF. TYPE or OWNER.TYPE makes a STATIC call, and TREAT and IS OF go to
// checkObjectOperator. nullopt means the expression is not a method call and the caller resolves
// it some other way.
std::optional<PlType> Checker::checkMethodCall(Expr& e, bool asStatement) {
    const auto& p = e.parts;
    if (p.size() == 1 && (p[0] == "TREAT" || p[0] == "IS OF") && !asStatement) return checkObjectOperator(e);
    if (p.size() < 2) return std::nullopt;
    std::vector<std::string> prefix(p.begin(), p.end() - 1);
    const std::string method = p.back();
    const Symbol* s = lookup(prefix[0]);
    ExprPtr self;
    std::string typeName;
    if (s && s->kind == Symbol::Kind::Type) {
        if (prefix.size() != 1 || !isObject(s->type)) return std::nullopt;
        typeName = s->type.record->objectType;
    } else if (!s || s->kind == Symbol::Kind::Variable) {
        // an object: a variable, a package's variable, SELF or one of its attributes
        auto object = std::make_shared<Expr>();
        object->kind = ExprKind::Name;
        object->parts = prefix;
        object->pos = e.pos;
        bool resolved = false;
        // A resolution error is rethrown only when the first part is a name in scope; an unknown
        // first part may still be the owner in OWNER.TYPE, which is tried below.
        try {
            resolved = resolveName(*object);
        } catch (const PlCompileError&) {
            if (s) throw;
        }
        // Only a variable or a package variable can serve as SELF. A known first part that
        // resolves to anything else is not a method call.
        if (resolved && isObject(object->ref.type) &&
            (object->ref.kind == RefKind::Variable || object->ref.kind == RefKind::PackageVariable)) {
            self = object;
            typeName = object->ref.type.record->objectType;
        } else if (s) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (typeName.empty()) {
        // TYPE.static(args), OWNER.TYPE.static(args)
        auto type = schemaType(prefix, e.pos);
        if (!type || !isObject(type->type)) return std::nullopt;
        typeName = type->type.record->objectType;
    }
    auto unit = objectTypeUnit(typeName, e.pos);
    if (!unit) return std::nullopt;
    auto it = unit->publicNames.find(method);
    // an inherited member: the nearest supertype that declares it
    for (int depth = 0; (it == unit->publicNames.end() || it->second.kind != Symbol::Kind::Subprograms) && depth < 64; ++depth) {
        auto type = unit->publicNames.find(unit->name);
        const std::string supertype = type != unit->publicNames.end() && type->second.type.record
                                          ? type->second.type.record->supertype : std::string();
        // The walk stops at a type with no supertype, or at one whose unit is missing; in that
        // case unit becomes null and the check after the loop reports the method as undeclared.
        if (supertype.empty() || !(unit = objectTypeUnit(supertype, e.pos))) break;
        typeName = supertype;
        it = unit->publicNames.find(method);
    }
    if (!unit || it == unit->publicNames.end() || it->second.kind != Symbol::Kind::Subprograms)
        error(302, "component '" + method + "' must be declared", e.pos);
    if (self) {
        // SELF becomes the first positional argument; when arguments are named, an empty name is
        // inserted so that argNames stays aligned with args.
        e.args.insert(e.args.begin(), self);
        if (!e.argNames.empty()) e.argNames.insert(e.argNames.begin(), std::string());
    }
    const auto kind = self ? Subprogram::Method::Member : Subprogram::Method::Static;
    const Subprogram* sub = chooseMethod(e, it->second.subs, kind, asStatement);
    // When no overload binds but one of the right kind exists with the wrong form (a function
    // called as a statement, or a procedure used as an expression), the error is 221 or 222;
    // otherwise it is 306.
    if (!sub) {
        for (const Subprogram* other : it->second.subs)
            if (other->method == kind && other->isFunction == asStatement)
                error(asStatement ? 221 : 222, asStatement ? "'" + method + "' is not a procedure or is undefined"
                                                           : "no function with name '" + method + "' exists in this scope",
                      e.pos);
        error(306, "wrong number or types of arguments in call to '" + method + "'", e.pos);
    }
    return bindMethod(e, typeName, *sub);
}

// The first attribute whose type is held whole refuses the whole declaration as not implemented,
// reported at the type's position.
void Checker::checkObjectAttributes(const TypeDecl& t, const RecordType& record) {
    // an attribute holds one value here: an object or a collection it would hold whole
    for (const auto& f : record.fields)
        if (f.type.isWhole())
            throw PlCompileError(unimplemented("object type attributes of object or collection types").message(),
                                 t.pos.offset, t.pos.line, t.pos.column, 3001);
}

// The record's attributes are replaced by the parent's and its supertype is set to the parent's
// qualified name; a FINAL parent gives 590.
void Checker::inheritSupertype(const TypeDecl& t, RecordType& record) {
    auto super = schemaType(t.under, t.pos);
    if (!super || !isObject(super->type)) undeclared(t.under, t.pos);
    const RecordType& parent = *super->type.record;
    if (parent.final) error(590, "attempting to create a subtype UNDER a FINAL type", t.pos);
    record.fields = parent.fields;
    record.supertype = parent.objectType;
}

// Checks TREAT(obj AS type) and obj IS OF (types): the first argument must be an object and each
// further argument a type given as text. Each text is split at dots, resolved as a schema type or,
// for a single part, as a type in scope, and rewritten in place as its qualified name, keeping any
// ONLY prefix. TREAT takes exactly one type and yields that type; IS OF yields BOOLEAN.
PlType Checker::checkObjectOperator(Expr& e) {
    const std::string& name = e.parts[0];
    if (e.args.size() < 2 || !isObject(e.args[0]->ref.type))
        error(306, "wrong number or types of arguments in call to '" + name + "'", e.pos);
    // the types travel as text arguments: each becomes OWNER.NAME ("ONLY OWNER.NAME")
    PlType target;
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        Expr& a = *e.args[i];
        std::string text = a.kind == ExprKind::Literal && a.value.isText() ? a.value.asText() : std::string();
        const bool only = text.rfind("ONLY ", 0) == 0;
        if (only) text = text.substr(5);
        std::vector<std::string> typeName;
        // The split keeps every part between dots, so S.T gives {S, T} and T gives {T}.
        for (std::size_t from = 0; from <= text.size();) {
            std::size_t dot = text.find('.', from);
            if (dot == std::string::npos) dot = text.size();
            typeName.push_back(text.substr(from, dot - from));
            from = dot + 1;
        }
        auto type = text.empty() ? std::nullopt : schemaType(typeName, a.pos);
        if (!type && typeName.size() == 1)
            if (const Symbol* s = lookup(typeName[0]); s && s->kind == Symbol::Kind::Type) type = *s;
        if (!type || !isObject(type->type)) undeclared(typeName, a.pos);
        a.value = Value::text((only ? "ONLY " : "") + type->type.record->objectType);
        // With several types, as IS OF allows, target ends as the last one; only TREAT uses it.
        target = type->type;
    }
    if (name == "TREAT" && e.args.size() != 2) error(306, "wrong number or types of arguments in call to 'TREAT'", e.pos);
    e.ref.kind = RefKind::Standard;
    e.ref.member = name;
    e.boundArgs = e.args;
    if (name == "TREAT") {
        e.ref.name = target.record->objectType;
        e.ref.type = target;
    } else {
        e.ref.type = PlType::of(BaseType::Boolean);
    }
    return e.ref.type;
}

// Checks a type body against its specification: the specification's public names fill the
// outermost scope and frame before the body's declarations are checked. Afterwards, each
// instantiable method of the specification with no implementation gives 538, and each subprogram
// of the body that implements none of the specification's methods gives 539.
void Checker::checkTypeBody(Unit& u, const CompiledUnit& header) {
    scopes_.front().names = header.publicNames;
    frameSizes_[0] = header.frameSize;
    checkDecls(u.packageDecls);
    for (const auto& [name, symbol] : header.publicNames)
        for (const Subprogram* s : symbol.subs)
            if (!result_->implementations.count(s) && !s->notInstantiable)
                // At its place in the type, as Oracle reports it: no offset in this text.
                record(PlCompileError(plsText(538, "subprogram or cursor '" + name + "' is declared in an object type "
                                                   "specification and must be defined in the object type body"),
                                      -1, s->pos.line, s->pos.column, 538));
    for (const auto& d : u.packageDecls) {
        if (d.kind != Decl::Kind::Subprogram) continue;
        bool declared = false;
        for (const auto& [spec, body] : result_->implementations) declared = declared || body == d.sub.get();
        if (!declared)
            record(PlCompileError(plsText(539, "subprogram '" + d.sub->name + "' is declared in an object type body "
                                               "and must be defined in the object type specification"),
                                  d.sub->pos.offset, d.sub->pos.line, d.sub->pos.column, 539));
    }
}

} // namespace engine::plsql
