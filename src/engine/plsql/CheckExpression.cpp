// Checking of expressions and assignment targets: names to slots, fields, binds and package
// variables, and the type of every expression.
#include "engine/plsql/Checker.h"

#include "engine/catalog/CatalogLookup.h"
#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

namespace {

// Kinds whose result is always Boolean; checkExpr sets their type last, after their operands are
// checked.
bool isBooleanKind(ExprKind k) {
    return k == ExprKind::Compare || k == ExprKind::And || k == ExprKind::Or || k == ExprKind::Not ||
           k == ExprKind::IsNull || k == ExprKind::Like || k == ExprKind::Between || k == ExprKind::InList;
}

} // namespace

// Types a node and its children, then stores the node's type in e.ref.type and returns it.
PlType Checker::checkExpr(Expr& e) {
    PlType t;
    switch (e.kind) {
    case ExprKind::Literal: t = e.literalType; break;
    case ExprKind::Bind: {
        e.ref.kind = RefKind::Bind;
        e.ref.name = e.text;
        // A bind is VARCHAR2 unless the block's binds give it a known declared type.
        t = PlType::of(BaseType::Varchar2);
        if (const BindSet* binds = env_.blockBinds())
            if (const BindVariable* b = binds->find(e.text))
                t = b->type == OraType::Unknown ? PlType::of(BaseType::Varchar2) : PlType::fromOra(b->type, b->maxSize);
        break;
    }
    case ExprKind::Name:
        if (resolveName(e)) {
            t = e.ref.type;
        } else {
            // An unresolved name becomes a call with no arguments, which covers functions written
            // without parentheses, SQL functions such as SYSDATE and methods.
            e.kind = ExprKind::Call;
            t = checkCall(e, false);
        }
        break;
    case ExprKind::Call: t = checkCall(e, false); break;
    case ExprKind::Unary: t = checkExpr(*e.args[0]); break;
    case ExprKind::Binary: {
        PlType a = checkExpr(*e.args[0]);
        PlType b = checkExpr(*e.args[1]);
        // || gives VARCHAR2, DATE - DATE gives NUMBER, DATE + x and DATE - x give DATE, and x +
        // DATE gives DATE. Everything else is NUMBER: d1 - d2 is NUMBER, d + 1 is DATE, and 1 - d
        // is NUMBER.
        if (e.op == "||") t = PlType::of(BaseType::Varchar2);
        else if (a.base == BaseType::Date && b.base == BaseType::Date && e.op == "-") t = PlType::of(BaseType::Number);
        else if (a.base == BaseType::Date && (e.op == "+" || e.op == "-")) t = PlType::of(BaseType::Date);
        else if (b.base == BaseType::Date && e.op == "+") t = PlType::of(BaseType::Date);
        else t = PlType::of(BaseType::Number);
        break;
    }
    case ExprKind::Case: {
        for (auto& a : e.args) checkExpr(*a);
        // The type is taken from one argument only, index 2 with an operand and 1 without. The
        // other branches are checked but not compared with it.
        t = e.args[e.hasOperand ? 2 : 1]->ref.type;
        break;
    }
    case ExprKind::CursorAttribute: {
        if (e.parts.size() == 1 && e.parts[0] == "SQL") {
            e.ref.sqlCursor = true;
        } else {
            cursorSymbol(e, true);
        }
        e.ref.kind = RefKind::CursorAttribute;
        e.ref.attr = e.attr;
        // %ROWCOUNT is NUMBER, and every other cursor attribute is BOOLEAN.
        t = PlType::of(e.attr == CursorAttr::RowCount ? BaseType::Number : BaseType::Boolean);
        break;
    }
    case ExprKind::Compare:
        for (auto& a : e.args) checkExpr(*a);
        compareObjects(e);
        break;
    default:
        for (auto& a : e.args) checkExpr(*a);
        break;
    }
    if (isBooleanKind(e.kind)) t = PlType::of(BaseType::Boolean);
    e.ref.type = t;
    return t;
}

bool Checker::isCollectionMethod(const std::string& name) {
    return name == "COUNT" || name == "FIRST" || name == "LAST" || name == "NEXT" || name == "PRIOR" || name == "EXISTS" ||
           name == "LIMIT" || name == "DELETE" || name == "EXTEND" || name == "TRIM";
}

// EXISTS is BOOLEAN, and FIRST, LAST, NEXT and PRIOR are VARCHAR2 on string-indexed collections.
// DELETE, EXTEND and TRIM have no type, and every other case, including COUNT and LIMIT, is
// INTEGER.
PlType Checker::collectionMethodType(const std::string& name, const PlType& collection) {
    if (name == "EXISTS") return PlType::of(BaseType::Boolean);
    if ((name == "FIRST" || name == "LAST" || name == "NEXT" || name == "PRIOR") && collection.collection->indexedByText)
        return PlType::of(BaseType::Varchar2);
    if (name == "DELETE" || name == "EXTEND" || name == "TRIM") return PlType();
    return PlType::of(BaseType::Integer);
}

// Returns false when the name should be tried as a call instead. It raises an error when the name
// resolves to something that cannot be used as a value.
bool Checker::resolveName(Expr& e) {
    selfAttribute(e);
    const auto& p = e.parts;
    const Symbol* s = lookup(p[0]);
    std::size_t rest = 1;
    // label.name is tried when the first part is unknown or is a subprogram. Scopes are searched
    // from the innermost out, and the first one carrying that label and that name wins.
    if ((!s || s->kind == Symbol::Kind::Subprograms) && p.size() >= 2) {
        // label.name: a block's or loop's label, or the name of a subprogram whose body it is in
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            if (it->label != p[0]) continue;
            auto found = it->names.find(p[1]);
            if (found != it->names.end()) {
                s = &found->second;
                rest = 2;
                break;
            }
        }
    }
    if (s) {
        if (s->kind == Symbol::Kind::Subprograms) return false;
        if (s->kind != Symbol::Kind::Variable) undeclared(p, e.pos);
        if (s->broken == Symbol::Broken::Declaration)
            error(320, "the declaration of the type of this expression is incomplete or malformed", e.pos);
        if (s->broken == Symbol::Broken::LoopIndex) error(364, "loop index variable '" + p[0] + "' use is invalid", e.pos);
        e.ref.kind = RefKind::Variable;
        e.ref.depth = level_ - s->level;
        e.ref.slot = s->slot;
        e.ref.type = s->type;
        e.ref.readOnlyTarget = s->readOnly;
        // A collection followed by one more part is a method without arguments, such as v.COUNT.
        if (p.size() == rest + 1 && s->type.base == BaseType::Collection) {
            // v.COUNT, v.FIRST ...: a method without arguments
            if (!isCollectionMethod(p[rest])) error(302, "component '" + p[rest] + "' must be declared", e.pos);
            e.ref.kind = RefKind::CollectionMethod;
            e.ref.member = p[rest];
            e.ref.collection = s->type.collection;
            e.ref.type = collectionMethodType(p[rest], s->type);
            return true;
        }
        if (p.size() > rest) {
            if (!s->type.record || p.size() > rest + 1) undeclared(p, e.pos);
            int f = s->type.record->index(p[rest]);
            // A correlation symbol with an unknown field gives 49 rather than 302.
            if (f < 0 && s->correlation) error(49, "bad bind variable '" + dotted(p) + "'", e.pos);
            // On an object type, an unknown field is left to the call path as a method.
            if (f < 0 && !s->type.record->objectType.empty()) return false;   // a method called without parentheses
            if (f < 0)
                error(302, "component '" + p[rest] + "' must be declared", e.pos);
            e.ref.field = f;
            e.ref.type = s->type.record->fields[f].type;
        }
        return true;
    }
    if (p.size() == 1) {
        if (p[0] == "SQLCODE") {
            e.ref.kind = RefKind::Sqlcode;
            e.ref.type = PlType::of(BaseType::Number);
            return true;
        }
        if (p[0] == "SQLERRM") {
            e.ref.kind = RefKind::Sqlerrm;
            e.ref.type = PlType::of(BaseType::Varchar2);
            return true;
        }
        return false;
    }
    // Another package's variable or a built-in package's constant.
    std::size_t member = 0;
    std::shared_ptr<const CompiledUnit> package;
    // Three or more parts try OWNER.PKG.VAR first. If that fails, PKG.VAR is tried with the next
    // part read as a field.
    if (p.size() >= 3) {
        if (auto object = env_.findObject(p[0], p[1]); object && object->type == catalog::ObjectType::Package) {
            package = storedUnitAt(*object, e.pos);
            member = 2;
            result_->dependencies.insert(object->objectId);
        }
    }
    if (!package) {
        if (auto object = env_.findObject("", p[0]); object && object->type == catalog::ObjectType::Package) {
            package = storedUnitAt(*object, e.pos);
            member = 1;
            result_->dependencies.insert(object->objectId);
        }
    }
    if (package) {
        auto it = package->publicNames.find(p[member]);
        if (it != package->publicNames.end() && it->second.kind == Symbol::Kind::Variable) {
            e.ref.kind = RefKind::PackageVariable;
            e.ref.name = package->qualifiedName();
            e.ref.slot = it->second.slot;
            e.ref.type = it->second.type;
            e.ref.readOnlyTarget = it->second.readOnly;
            if (p.size() > member + 1) {
                if (!it->second.type.record) undeclared(p, e.pos);
                int f = it->second.type.record->index(p[member + 1]);
                if (f < 0) error(302, "component '" + p[member + 1] + "' must be declared", e.pos);
                e.ref.field = f;
                e.ref.type = it->second.type.record->fields[f].type;
            }
            return true;
        }
        // A package that is found but lacks this public variable sends the name to the call path.
        return false;
    }
    std::size_t index = 0;
    BuiltinPackage* builtin = builtinPackageOf(p, index);
    if (builtin) {
        if (auto value = builtin->constant(p[index])) {
            e.ref.kind = RefKind::BuiltinConstant;
            e.value = *value;
            // Constants marked Boolean are BOOLEAN, numeric values are NUMBER, and any other value
            // is VARCHAR2.
            e.ref.type = builtin->booleanConstant(p[index]) ? PlType::of(BaseType::Boolean)
                         : value->isNumeric()                ? PlType::of(BaseType::Number)
                                                             : PlType::of(BaseType::Varchar2);
            return true;
        }
    }
    return false;
}

// Accepts binds, elements of writable collection variables, and writable local or package
// variables; everything else gets 363.
void Checker::checkTarget(Expr& e) {
    if (e.kind == ExprKind::Bind) {
        checkExpr(e);
        return;
    }
    if (e.kind == ExprKind::Call && e.parts.size() == 1) {
        // v(i) and v(i).field
        const Symbol* s = lookup(e.parts[0]);
        if (s && s->kind == Symbol::Kind::Variable && s->type.base == BaseType::Collection) {
            // A read-only collection is rejected before its element is checked.
            if (s->readOnly) error(363, "expression '" + dotted(e.parts) + "' cannot be used as an assignment target", e.pos);
            checkCall(e, false);
            return;
        }
    }
    if (e.kind == ExprKind::Name && resolveName(e)) {
        bool variable = e.ref.kind == RefKind::Variable || e.ref.kind == RefKind::PackageVariable;
        if (variable && !e.ref.readOnlyTarget) return;
    } else if (e.kind == ExprKind::Name && !lookup(e.parts[0])) {
        undeclared(e.parts, e.pos);
    }
    error(363, "expression '" + dotted(e.parts) + "' cannot be used as an assignment target", e.pos);
}

} // namespace engine::plsql
