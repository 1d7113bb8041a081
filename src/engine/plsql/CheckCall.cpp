// Checking of calls: local, stored and built-in subprograms with positional and named
// arguments and overloads, the interpreter's own standard functions, and SQL functions.
#include "engine/plsql/Checker.h"
#include "engine/plsql/DirectFunctions.h"

#include "engine/OraError.h"
#include "engine/catalog/CatalogLookup.h"
#include "engine/plsql/BuiltinPackage.h"

#include <cctype>

namespace engine::plsql {

namespace {

// Coarse type groups used only to score overloads: two types in the same family count as a match,
// whatever their length or precision.
enum class Family { Character, Numeric, Date, Boolean, Collection, Other };

// The tests run in order, so a collection is classed as Collection before any other test is tried.
// A type that fits none of them, such as a record, falls into Other, and two Others score as a
// match.
Family familyOf(const PlType& t) {
    if (t.base == BaseType::Collection) return Family::Collection;
    if (t.isCharacter()) return Family::Character;
    if (t.isNumeric()) return Family::Numeric;
    if (t.base == BaseType::Date) return Family::Date;
    if (t.base == BaseType::Boolean) return Family::Boolean;
    return Family::Other;
}

// How well the bound arguments' types fit: the overload with the best score wins.
template <class ParamList, class TypeOf>
int score(const Expr& call, const ParamList& params, TypeOf typeOf) {
    // For each parameter with a bound argument of known type, the score gains 2 when the families
    // agree and loses 10 when they differ and either side is Boolean. Other mismatches add 0. For
    // example, arguments (NUMBER, VARCHAR2) score 2 against (NUMBER, DATE) and -8 against
    // (BOOLEAN, VARCHAR2).
    int total = 0;
    // boundArgs is indexed by parameter position, not by argument order. placeArguments sizes it
    // to the parameter list, so the two bounds agree and a defaulted, unfilled slot adds nothing.
    for (std::size_t i = 0; i < params.size() && i < call.boundArgs.size(); ++i) {
        const auto& arg = call.boundArgs[i];
        if (!arg || arg->ref.type.base == BaseType::Unknown) continue;
        if (familyOf(arg->ref.type) == familyOf(typeOf(params[i]))) total += 2;
        else if (familyOf(arg->ref.type) == Family::Boolean || familyOf(typeOf(params[i])) == Family::Boolean) total -= 10;
    }
    return total;
}

// Puts the positional and then the named arguments on their parameters: false when one has no
// place, a name is unknown or given twice, or a positional argument follows a named one.
template <class ParamList>
bool placeArguments(Expr& call, const ParamList& params) {
    // One null slot per parameter wipes out what an earlier overload attempt placed there. A slot
    // still null afterwards means the parameter got no argument.
    call.boundArgs.assign(params.size(), nullptr);
    bool seenNamed = false;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        // argNames may be shorter than args, and a missing name counts as positional.
        const std::string& name = i < call.argNames.size() ? call.argNames[i] : std::string();
        if (name.empty()) {
            // A positional argument always takes the parameter at its own index. For example, f(a,
            // x => 1, b) fails here at b, and so does any surplus positional argument.
            if (seenNamed || i >= params.size()) return false;
            call.boundArgs[i] = call.args[i];
            continue;
        }
        seenNamed = true;
        std::size_t p = 0;
        while (p < params.size() && params[p].name != name) ++p;
        // Fails on a name that no parameter has. It also fails when the slot is already filled, by
        // a positional argument or an earlier use of the same name. For example, f(a, p1 => b)
        // fails when p1 is the first parameter.
        if (p == params.size() || call.boundArgs[p]) return false;
        call.boundArgs[p] = call.args[i];
    }
    return true;
}

} // namespace

// Accepts PKG.MEMBER and SYS.PKG.MEMBER and sets memberIndex to the member's position in the path,
// 1 or 2. Other shapes return null and leave memberIndex unchanged.
BuiltinPackage* Checker::builtinPackageOf(const std::vector<std::string>& path, std::size_t& memberIndex) {
    BuiltinPackage* builtin = nullptr;
    if (path.size() == 2) {
        builtin = env_.builtinPackage(path[0]);
        memberIndex = 1;
    } else if (path.size() == 3 && path[0] == "SYS") {
        builtin = env_.builtinPackage(path[1]);
        memberIndex = 2;
    }
    return builtin;
}

// After placement, each unfilled parameter must be an IN parameter with a default. An OUT or IN
// OUT parameter without an argument fails even when it has a default.
bool Checker::bindArguments(Expr& call, const std::vector<ParamDecl>& params) {
    if (!placeArguments(call, params)) return false;
    for (std::size_t p = 0; p < params.size(); ++p)
        if (!call.boundArgs[p] && (!params[p].defaultValue || params[p].mode != ParamMode::In)) return false;
    return true;
}

// Looser than bindArguments: an unfilled built-in parameter needs only a default, and its mode is
// not checked.
bool Checker::bindBuiltinArguments(Expr& call, const BuiltinMember& member) {
    const auto& params = member.params;
    if (!placeArguments(call, params)) return false;
    for (std::size_t p = 0; p < params.size(); ++p)
        if (!call.boundArgs[p] && !params[p].defaultValue) return false;
    return true;
}

// Types every argument before resolution, so scoring, NVL and the OUT-argument checks see each
// argument's type.
void Checker::checkArgsOnly(Expr& e) {
    for (auto& a : e.args) checkExpr(*a);
}

// Returns nullopt when the call is not about a collection or an object constructor, which lets
// checkCall try its other paths. Otherwise it fills e.ref and returns the type.
std::optional<PlType> Checker::checkCollectionCall(Expr& e, bool asStatement) {
    const auto& p = e.parts;
    const Symbol* s = lookup(p[0]);
    std::optional<Symbol> stored;
    // Only when p[0] is no local symbol is a stored schema type tried. A stored record type builds
    // an object, and a stored collection type cuts parts to its last name so the one-part checks
    // below apply.
    if (!s && (stored = schemaType(p, e.pos))) {
        s = &*stored;
        if (s->type.base == BaseType::Record) return constructObject(e, *s, p.back());
        e.parts = {p.back()};
    }
    if (!s) return std::nullopt;
    auto variable = [&](const Symbol& v) {
        // depth counts frames outward. For example, level_ 3 and a variable declared at level 1
        // give depth 2.
        e.ref.depth = level_ - v.level;
        e.ref.slot = v.slot;
        e.ref.readOnlyTarget = v.readOnly;
    };
    if (s->kind == Symbol::Kind::Type && s->type.record && !s->type.record->objectType.empty() && p.size() == 1)
        return constructObject(e, *s, p[0]);
    // A plain record type used like a function is refused as unimplemented, with compile error
    // code 3001.
    if (s->kind == Symbol::Kind::Type && s->type.base == BaseType::Record && p.size() == 1)
        throw PlCompileError(unimplemented("record constructors (qualified expressions)").message(), e.pos.offset,
                             e.pos.line, e.pos.column, 3001);
    if (s->kind == Symbol::Kind::Type && s->type.base == BaseType::Collection && p.size() == 1) {
        // a constructor: TYPE(a, b, ...)
        if (s->type.collection->associative) error(222, "no function with name '" + p[0] + "' exists in this scope", e.pos);
        // Only a VARRAY caps its constructor: for a VARRAY with limit 3, four arguments give 306.
        // Nested tables take any count.
        if (s->type.collection->varray && static_cast<std::int64_t>(e.args.size()) > s->type.collection->limit)
            error(306, "wrong number or types of arguments in call to '" + p[0] + "'", e.pos);
        e.ref.kind = RefKind::CollectionConstructor;
        // Constructor arguments are bound one to one in order; argument names are not looked at
        // here.
        e.boundArgs = e.args;
        e.ref.type = s->type;
        return e.ref.type;
    }
    // Anything else that is not a collection variable goes back to checkCall's remaining paths.
    if (s->kind != Symbol::Kind::Variable || s->type.base != BaseType::Collection) return std::nullopt;
    const CollectionType& c = *s->type.collection;
    variable(*s);
    e.ref.collection = s->type.collection;
    e.ref.name = dotted(p);
    if (p.size() == 1) {
        // an element, v(i), maybe with a field of a record element
        if (e.args.size() != 1 || asStatement) error(306, "wrong number or types of arguments in call to '" + p[0] + "'", e.pos);
        e.ref.kind = RefKind::CollectionElement;
        e.boundArgs = e.args;
        e.ref.type = c.element;
        // e.text holds a trailing field name, as in v(i).f. It requires the element type to be a
        // record that has that field.
        if (!e.text.empty()) {
            if (!c.element.record) error(302, "component '" + e.text + "' must be declared", e.pos);
            int f = c.element.record->index(e.text);
            if (f < 0) error(302, "component '" + e.text + "' must be declared", e.pos);
            e.ref.field = f;
            e.ref.type = c.element.record->fields[f].type;
        }
        return e.ref.type;
    }
    // Only the two-part form v.METHOD(...) with a known method name gets past this check.
    if (p.size() != 2 || !isCollectionMethod(p[1])) error(302, "component '" + p.back() + "' must be declared", e.pos);
    const std::string& m = p[1];
    // DELETE, EXTEND and TRIM must be statements, and the other methods must sit in expressions.
    // For example, a bare v.EXTEND inside an expression gives 222.
    bool procedure = m == "DELETE" || m == "EXTEND" || m == "TRIM";
    if (procedure != asStatement) error(procedure ? 222 : 221, "'" + m + "' is not a " + (procedure ? "function" : "procedure"), e.pos);
    // Allowed argument counts are 0 to 2 for DELETE and EXTEND, exactly 1 for NEXT, PRIOR and
    // EXISTS, 0 to 1 for TRIM, and none for COUNT, FIRST, LAST and LIMIT. For example, v.EXTEND(1,
    // 2, 3) gives 306.
    std::size_t most = m == "DELETE" || m == "EXTEND" ? 2 : m == "NEXT" || m == "PRIOR" || m == "EXISTS" || m == "TRIM" ? 1 : 0;
    std::size_t least = m == "NEXT" || m == "PRIOR" || m == "EXISTS" ? 1 : 0;
    if (e.args.size() < least || e.args.size() > most) error(306, "wrong number or types of arguments in call to '" + m + "'", e.pos);
    // Associative arrays reject EXTEND, TRIM and LIMIT even with a valid argument count.
    if (c.associative && (m == "EXTEND" || m == "TRIM" || m == "LIMIT"))
        error(306, "wrong number or types of arguments in call to '" + m + "'", e.pos);
    e.ref.kind = RefKind::CollectionMethod;
    e.ref.member = m;
    e.boundArgs = e.args;
    e.ref.type = collectionMethodType(m, s->type);
    return e.ref.type;
}

// Resolution runs in a fixed order: collection operators, collection calls and methods, then this
// unit's subprograms, STANDARD items, built-in packages and stored code. A one-part name in an
// expression finally tries a SQL function. Because of this order, a local name hides a built-in or
// stored one of the same name.
PlType Checker::checkCall(Expr& e, bool asStatement) {
    const auto& p = e.parts;
    // Arguments are typed first so that overload scores and the out-argument checks can use their
    // types.
    checkArgsOnly(e);
    if (auto result = checkCollectionOperator(e)) return *result;
    if (auto collection = checkCollectionCall(e, asStatement)) return *collection;
    if (auto method = checkMethodCall(e, asStatement)) return *method;
    auto wrongArgs = [&](const std::string& name) {
        error(306, "wrong number or types of arguments in call to '" + name + "'", e.pos);
    };
    // Reads boundArgs, so it must run after choose. OUT and IN OUT arguments must be assignable
    // targets.
    auto checkOutArgs = [&](const std::vector<ParamDecl>& params) {
        for (std::size_t i = 0; i < params.size(); ++i)
            if (e.boundArgs[i] && params[i].mode != ParamMode::In) checkTarget(*e.boundArgs[i]);
    };
    auto kindCheck = [&](bool isFunction, const std::string& name) {
        if (asStatement && isFunction) error(221, "'" + name + "' is not a procedure or is undefined", e.pos);
        if (!asStatement && !isFunction) error(222, "no function with name '" + name + "' exists in this scope", e.pos);
    };
    // Chooses among overloads; fills boundArgs of `e`.
    auto choose = [&](const std::vector<const Subprogram*>& subs) -> const Subprogram* {
        // Each overload is bound in turn, and bindArguments overwrites e.boundArgs each time, so
        // the winner's binding is saved and restored. The highest score wins, and ties keep the
        // earlier overload. When nothing binds, boundArgs ends up empty.
        const Subprogram* best = nullptr;
        int bestScore = -1000000;
        std::vector<ExprPtr> bestArgs;
        for (const Subprogram* s : subs) {
            if (!bindArguments(e, s->params)) continue;
            // Among several overloads, a function is skipped in a statement and a procedure in an
            // expression. A lone candidate is kept anyway, so kindCheck can report 221 or 222
            // instead of 306.
            if (s->isFunction == asStatement && subs.size() > 1) continue;
            int sc = score(e, s->params, [](const ParamDecl& d) { return d.type; });
            if (!best || sc > bestScore) {
                best = s;
                bestScore = sc;
                bestArgs = e.boundArgs;
            }
        }
        e.boundArgs = bestArgs;
        return best;
    };

    // pkg.member inside the package's own body: the member may be one only the body declares.
    if (p.size() == 2 && scopes_.front().label == p[0]) {
        const auto& own = scopes_.front().names;
        auto found = own.find(p[1]);
        if (found != own.end() && found->second.kind == Symbol::Kind::Subprograms && lookup(p[1]) == &found->second)
            e.parts = {p[1]};
    }
    // A subprogram of this unit.
    if (p.size() == 1) {
        if (const Symbol* s = lookup(p[0]); s && s->kind == Symbol::Kind::Subprograms) {
            // implicitSelf gets the first chance at the call, and a type it returns settles the
            // call.
            if (auto method = implicitSelf(e, *s, asStatement)) return *method;
            const Subprogram* sub = choose(s->subs);
            if (!sub) wrongArgs(p[0]);
            kindCheck(sub->isFunction, p[0]);
            checkOutArgs(sub->params);
            e.ref.kind = RefKind::LocalCall;
            e.ref.sub = sub;
            // Depth is counted as for variables: frames between the caller's level and the level
            // where the subprograms are declared.
            e.ref.depth = level_ - s->level;
            e.ref.type = sub->returnType;
            // Also resolves a trailing .field on the call's record result.
            return fieldOfResult(e);
        }
    }
    // The interpreter's own part of STANDARD.
    if (p.size() == 1 || (p.size() == 2 && p[0] == "STANDARD")) {
        const std::string& n = p.back();
        if (n == "RAISE_APPLICATION_ERROR") {
            // Takes two or three arguments and is only valid as a statement.
            if (e.args.size() < 2 || e.args.size() > 3) wrongArgs(n);
            kindCheck(false, n);
            e.ref.kind = RefKind::Standard;
            e.ref.member = n;
            e.boundArgs = e.args;
            return e.ref.type;
        }
        // This NVL form has two arguments in an expression. Its type comes from the first
        // argument, or from the second when the first is Unknown: for NVL(NULL, 5) the type is
        // that of 5. Other NVL shapes fall through to the later paths.
        if (n == "NVL" && e.args.size() == 2 && !asStatement) {
            e.ref.kind = RefKind::Standard;
            e.ref.member = n;
            e.boundArgs = e.args;
            e.ref.type = e.args[0]->ref.type.base == BaseType::Unknown ? e.args[1]->ref.type : e.args[0]->ref.type;
            return e.ref.type;
        }
        // A trigger's conditional predicates: which statement fired it, UPDATING('COL') whether
        // its SET clause names the column.
        if ((n == "INSERTING" || n == "DELETING" || (n == "UPDATING" && e.args.size() <= 1)) &&
            (n == "UPDATING" || e.args.empty()) && !asStatement && result_->unit.kind == UnitKind::Trigger) {
            // The arguments were already typed by checkArgsOnly, and this types them again.
            for (auto& a : e.args) checkExpr(*a);
            e.ref.kind = RefKind::Standard;
            e.ref.member = n;
            e.boundArgs = e.args;
            e.ref.type = PlType::of(BaseType::Boolean);
            return e.ref.type;
        }
        // Only SQLERRM with one argument is handled here, since bare SQLERRM is resolved as a name
        // in resolveName.
        if (n == "SQLERRM" && e.args.size() == 1 && !asStatement) {
            e.ref.kind = RefKind::Standard;
            e.ref.member = n;
            e.boundArgs = e.args;
            e.ref.type = PlType::of(BaseType::Varchar2);
            return e.ref.type;
        }
    }
    // A built-in package.
    std::size_t index = 0;
    // The scan below tracks two outcomes separately: whether the member name exists at all, which
    // decides 302, and whether any overload fits, which decides 306.
    BuiltinPackage* builtin = builtinPackageOf(p, index);
    if (builtin) {
        const BuiltinMember* best = nullptr;
        int bestScore = -1000000;
        std::vector<ExprPtr> bestArgs;
        bool named = false;
        for (const auto& m : builtin->members()) {
            if (m.name != p[index]) continue;
            named = true;
            if (!bindBuiltinArguments(e, m)) continue;
            // Unlike choose, a built-in member of the wrong kind is always skipped, even when it
            // is the only one: functions need expressions and procedures need statements.
            if (m.returnType.has_value() == asStatement) continue;
            int sc = score(e, m.params, [](const BuiltinParam& d) {
                // An index-table parameter is scored as a collection, and any other parameter by
                // its mapped type.
                return d.indexedTable ? PlType::of(BaseType::Collection) : PlType::fromOra(d.type);
            });
            if (!best || sc > bestScore) {
                best = &m;
                bestScore = sc;
                bestArgs = e.boundArgs;
            }
        }
        if (!named) error(302, "component '" + p[index] + "' must be declared", e.pos);
        if (!best) wrongArgs(p[index]);
        e.boundArgs = bestArgs;
        // Scoring leaves a non-collection argument for an index-table parameter at 0 rather than
        // excluding it, so the winner is checked for that here. OUT and IN OUT arguments must be
        // assignable.
        for (std::size_t i = 0; i < best->params.size(); ++i) {
            if (e.boundArgs[i] && best->params[i].indexedTable && e.boundArgs[i]->ref.type.base != BaseType::Collection)
                wrongArgs(p[index]);
            if (e.boundArgs[i] && best->params[i].mode != ParamMode::In) checkTarget(*e.boundArgs[i]);
        }
        e.ref.kind = RefKind::BuiltinCall;
        e.ref.builtin = builtin;
        e.ref.builtinMember = best;
        e.ref.type = best->returnType ? PlType::fromOra(*best->returnType) : PlType();
        // A built-in call's result cannot be followed by a field.
        if (!e.text.empty()) error(302, "component '" + e.text + "' must be declared", e.pos);
        return e.ref.type;
    }
    // Stored code: proc, owner.proc, pkg.member, owner.pkg.member.
    std::shared_ptr<const CompiledUnit> unit;
    std::string member;
    // An empty owner leaves the name to findObject's default resolution. The object must be a
    // package when wantPackage is set, or a procedure or function otherwise. Success records a
    // dependency and sets unit.
    auto unitOf = [&](const std::string& owner, const std::string& name, bool wantPackage) {
        auto object = env_.findObject(owner, name);
        if (!object) return false;
        bool isPackage = object->type == catalog::ObjectType::Package;
        bool isSub = object->type == catalog::ObjectType::Procedure || object->type == catalog::ObjectType::Function;
        if (wantPackage ? !isPackage : !isSub) return false;
        unit = storedUnitAt(*object, e.pos);
        if (unit) result_->dependencies.insert(object->objectId);
        return unit != nullptr;
    };
    // One part means a standalone subprogram and three parts mean OWNER.PKG.MEMBER. For two parts,
    // A.B is first tried as package A's member B, then as owner A's subprogram B.
    if (p.size() == 1) unitOf("", p[0], false);
    else if (p.size() == 2) {
        if (unitOf("", p[0], true)) member = p[1];
        else unitOf(p[0], p[1], false);
    } else if (p.size() == 3 && unitOf(p[0], p[1], true)) {
        member = p[2];
    }
    if (unit) {
        std::vector<const Subprogram*> subs;
        if (member.empty()) {
            // A standalone unit offers exactly one candidate, its own subprogram.
            subs.push_back(unit->unit.sub.get());
        } else {
            auto it = unit->publicNames.find(member);
            // The member must be a subprogram in the package's public names.
            if (it == unit->publicNames.end() || it->second.kind != Symbol::Kind::Subprograms)
                error(302, "component '" + member + "' must be declared", e.pos);
            subs = it->second.subs;
        }
        const Subprogram* sub = choose(subs);
        if (!sub) wrongArgs(member.empty() ? unit->name : member);
        // The kind error names the call as written, dotted.
        kindCheck(sub->isFunction, dotted(p));
        checkOutArgs(sub->params);
        e.ref.kind = RefKind::StoredCall;
        e.ref.name = unit->qualifiedName();
        e.ref.member = member;
        e.ref.sub = sub;
        // Records which overload was chosen, so the call is tied to that one.
        e.ref.overload = sub->overload;
        e.ref.type = sub->returnType;
        return fieldOfResult(e);
    }
    // A one-part name as a statement is never tried as a SQL function.
    if (p.size() == 1 && !asStatement) return checkSqlFunction(e);
    undeclared(p, e.pos);
}

// f(...).field: the call gives its record result's field.
PlType Checker::fieldOfResult(Expr& e) {
    // With no trailing field, the call's type is left as it is.
    if (e.text.empty()) return e.ref.type;
    const PlType& result = e.ref.type;
    // An index of -1 covers both a result that is not a record and a field the record lacks.
    const int f = result.record ? result.record->index(e.text) : -1;
    if (f < 0) {
        // f().method: the call's object is not kept to call a member on
        refuseMemberOfResult(e, result);
    }
    e.ref.field = f;
    e.ref.type = result.record->fields[static_cast<std::size_t>(f)].type;
    return e.ref.type;
}

// Builds SELECT F(...) FROM DUAL with the arguments as binds, compiles it, and takes the call's
// type from the first result column. Named arguments make the name undeclared.
PlType Checker::checkSqlFunction(Expr& e) {
    for (const auto& n : e.argNames)
        if (!n.empty()) undeclared(e.parts, e.pos);
    auto sql = std::make_shared<SqlText>();
    sql->pos = e.pos;
    sql->isQuery = true;
    BindSet binds;
    std::string text = "SELECT " + e.parts[0];
    // CAST's type is written into the text, never bound
    const bool cast = e.parts[0] == "CAST" && e.args.size() == 2 && e.args[1]->kind == ExprKind::Literal;
    if (cast) {
        binds.declare(valueBind(0), bindType(*e.args[0]));
        sql->binds.push_back(e.args[0]);
        // PL/SQL lets a character type go without its length; SQL's CAST wants one
        std::string type = e.args[1]->value.asText();
        // For example, CAST(x AS VARCHAR2) compiles as CAST(:b AS VARCHAR2(4000)).
        if (type == "VARCHAR2" || type == "VARCHAR" || type == "NVARCHAR2" || type == "RAW") type += "(4000)";
        text += "(:" + valueBind(0) + " AS " + type + ")";
    } else if (e.hasParens || !e.args.empty()) {
        text += "(";
        // EXTRACT's field and SYS_CONTEXT's namespace are words of the call, not values
        const bool wordFirst = (e.parts[0] == "EXTRACT" || e.parts[0] == "SYS_CONTEXT") && !e.args.empty() &&
                               e.args[0]->kind == ExprKind::Literal && e.args[0]->value.isText();
        for (std::size_t i = 0; i < e.args.size(); ++i) {
            if (i == 0 && wordFirst) {
                std::string quoted = "'";
                for (char c : e.args[0]->value.asText()) {
                    if (c == '\'') quoted += '\'';
                    quoted += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));   // namespaces and fields are names
                }
                text += quoted + "'";
                continue;
            }
            // Bind names count only bound arguments, so after an inlined first word the second
            // argument gets valueBind(0).
            std::string name = valueBind(sql->binds.size());
            text += (i ? ", :" : ":") + name;
            // A Boolean argument is rejected with 306.
            if (e.args[i]->ref.type.base == BaseType::Boolean)
                error(306, "wrong number or types of arguments in call to '" + e.parts[0] + "'", e.pos);
            binds.declare(name, bindType(*e.args[i]));
            sql->binds.push_back(e.args[i]);
        }
        text += ")";
    }
    text += " FROM DUAL";
    sql->text = text;
    try {
        // Recording the generation ties the compiled SQL to the current schema. Any OraError from
        // compiling, such as an unknown function or bad arguments, is reported as an undeclared
        // name.
        sql->compiled = env_.compileSql(text, binds, nullptr);
        sql->generation = generation_;
    } catch (const OraError&) {
        undeclared(e.parts, e.pos);
    }
    // CAST never gets a direct form; every other call keeps whatever directSqlFunction returns.
    if (!cast) sql->direct = directSqlFunction(e.parts[0], e.args);
    e.sql = sql;
    e.ref.kind = RefKind::SqlFunction;
    e.ref.name = e.parts[0];
    // at(0) throws std::out_of_range when the compiled query has no column.
    const auto& column = sql->compiled->columns.at(0);
    e.ref.type = PlType::fromOra(column.type, column.size);
    return e.ref.type;
}

} // namespace engine::plsql
