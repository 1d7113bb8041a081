// Binding of function calls: built-ins onto ORA_ functions, aggregates, and stored functions.
#include "engine/sql/OracleFunctionNames.h"
#include "engine/sql/Resolver.h"

#include "engine/sql/FunctionTable.h"
#include "engine/sql/TypeRules.h"
#include "engine/sqlite/SqliteQuote.h"

#include <algorithm>
#include <cctype>

namespace engine::sql {

using bound::ExprPtr;
using bound::Kind;

bool aggregatesForbidden(Clause clause) {
    return clause == Clause::Where || clause == Clause::On || clause == Clause::GroupBy ||
           clause == Clause::ConnectBy || clause == Clause::Values || clause == Clause::Set ||
           clause == Clause::Check || clause == Clause::Returning;
}

namespace {

// ROWNUM is SQLite's row_number() window, which an aggregate's argument may not hold.
bool numbersRows(const bound::Expr& e) {
    if (e.kind == Kind::Literal && e.text == "row_number() OVER ()") return true;
    for (const auto& a : e.args)
        if (a && numbersRows(*a)) return true;
    return false;
}

// ORA_CALL of stored or supplied code: the qualified name first, with the argument names of a
// call in named notation after a bar ("OWNER.NAME|A,,B"), then the arguments.
ExprPtr storedCall(std::string qualified, const ast::Expr& expr, std::vector<ExprPtr> args, OraType type) {
    if (std::any_of(expr.argNames.begin(), expr.argNames.end(), [](const std::string& n) { return !n.empty(); })) {
        qualified += "|";
        for (std::size_t i = 0; i < expr.argNames.size(); ++i) qualified += (i ? "," : "") + expr.argNames[i];
    }
    args.insert(args.begin(), types::makeLiteral(sqlite::quoteLiteral(qualified), OraType::Varchar2, expr.offset));
    auto e = types::makeCall("ORA_CALL", std::move(args), type, expr.offset);
    e->size = type == OraType::Number ? 22 : type == OraType::Date ? 7 : 4000;
    return e;
}

} // namespace

ExprPtr Resolver::resolveCall(const ast::Expr& expr, const Scope& scope, Clause clause) {
    const int offset = expr.offset;
    if (expr.over) return resolveAnalytic(expr, scope, clause);
    if (expr.parts.size() == 1 && isAnalyticOnly(expr.parts[0]) && !expr.withinGroup)
        context_.fail(30484, offset, "missing window specification for this function");
    if (expr.ignoreNulls) context_.fail(3001, offset, "IGNORE NULLS outside FIRST_VALUE, LAST_VALUE, LAG and LEAD");
    if (expr.parts.size() == 1 && context_.names)
        if (auto element = context_.names->resolveElement(expr)) {
            auto e = types::makeNode(Kind::Param, offset, element->type);
            e->paramIndex = context_.addParameter(element->bindName, element->type);
            return e;
        }
    if (!expr.text.empty()) context_.fail(904, offset, types::quoteParts(expr.parts) + "." + expr.text);
    if (auto collection = resolveCollectionFunction(expr, scope, clause)) return collection;
    if (auto row = rowObject(expr, scope)) return row;
    std::vector<ExprPtr> args;
    for (const auto& a : expr.args) args.push_back(resolveExpr(*a, scope, clause));
    const int argc = static_cast<int>(args.size());
    auto needArgs = [&](int min, int max) {
        if (argc < min || (max >= 0 && argc > max)) context_.fail(909, offset);
    };

    // DBMS_LOB's functions are the server's own, computed as the other built-in functions are.
    const auto& parts = expr.parts;
    const bool lobPackage = (parts.size() == 2 && parts[0] == "DBMS_LOB")
                            || (parts.size() == 3 && parts[0] == "SYS" && parts[1] == "DBMS_LOB");
    if (lobPackage && findBuiltinFunction("DBMS_LOB." + parts.back()) == nullptr) context_.fail(904, offset, types::quoteParts(parts));
    const bool named = std::any_of(expr.argNames.begin(), expr.argNames.end(), [](const std::string& n) { return !n.empty(); });
    // alias.column[.attribute...].method(...): a member of the object's type, SELF first
    if (parts.size() >= 3)
        if (auto self = methodTarget({parts.begin(), parts.end() - 1}, scope, offset)) {
            if (named) context_.fail(3001, offset, "named notation in a method call in SQL");
            args.insert(args.begin(), self);
            return storedCall(self->schemaType + "." + parts.back(), expr, std::move(args), OraType::Varchar2);
        }
    if ((parts.size() != 1 && !lobPackage) || named) return resolveStoredCall(expr, std::move(args), true);
    const std::string name = lobPackage ? "DBMS_LOB." + parts.back() : parts[0];
    if (expr.withinGroup) return resolveWithinGroup(expr, std::move(args), scope, clause);

    if (const FunctionSpec* spec = findBuiltinFunction(name)) {
        if (spec->aggregate) {
            if (aggregatesForbidden(clause)) context_.fail(934, offset);
            if (!expr.star) needArgs(1, 1);
            for (const auto& a : args)
                if (a && numbersRows(*a)) context_.fail(3001, offset, "ROWNUM in an aggregate");
        } else {
            needArgs(spec->minArgs, spec->maxArgs);
        }
        if (spec->arguments == ArgumentRule::DatesFirst && argc > 0) args[0] = types::toDate(args[0]);
        if (spec->arguments == ArgumentRule::AllDates)
            for (auto& a : args) a = types::toDate(a);
        // WIDTH_BUCKET over dates counts in days from the range's ends, dates too
        const bool datedBuckets = name == "WIDTH_BUCKET" && args[0]->type == OraType::Date;
        if (datedBuckets)
            for (std::size_t i = 0; i < 3; ++i) args[i] = types::toDate(args[i]);
        // a DATE given to a character function is written in the session's date format first
        bool characterFunction = spec->arguments == ArgumentRule::AsIs && !spec->aggregate && !datedBuckets &&
                                 spec->result != ResultRule::FirstArgument && name != "TO_DATE" && name != "TO_NUMBER";
        if (characterFunction)
            for (auto& a : args)
                if (a->type == OraType::Date) a = types::toText(a);
        // LENGTH of a RAW counts the hexadecimal digits Oracle turns it into; of a BLOB, its bytes.
        if (name == "LENGTH" && argc == 1 && (args[0]->type == OraType::Raw || args[0]->type == OraType::LongRaw))
            args[0] = types::makeCall("ORA_RAWTOHEX", {args[0]}, OraType::Varchar2, offset);
        OraType type = OraType::Number;
        int size = 22;
        switch (spec->result) {
        case ResultRule::Number: break;
        case ResultRule::Date: type = OraType::Date; size = 7; break;
        case ResultRule::Text:
            type = OraType::Varchar2;
            size = argc > 0 && args[0]->size > 0 ? args[0]->size : 4000;
            break;
        case ResultRule::FirstArgument:
            type = argc > 0 ? args[0]->type : OraType::Unknown;
            if (types::isText(type)) type = OraType::Varchar2;
            size = argc > 0 ? args[0]->size : 0;
            break;
        case ResultRule::Raw:
            type = OraType::Raw;
            size = 2000;
            break;
        case ResultRule::PieceOfLob:
            type = argc > 0 && isBinaryType(args[0]->type) ? OraType::Raw : OraType::Varchar2;
            size = 4000;
            break;
        }
        if (name == "JSON_OBJECT") size = 4000;
        auto e = types::makeCall(spec->sqliteName, std::move(args), type, offset);
        e->size = size;
        if (spec->aggregate) {
            e->aggregate = true;
            e->aggregateCall = true;
            e->distinct = expr.distinct;
            e->star = expr.star;
        }
        return e;
    }

    if (name == "SYS_CONNECT_BY_PATH" || name == "CONNECT_BY_ROOT") return resolveWalkFunction(expr, scope, clause);
    if (name == "GROUPING" || name == "GROUPING_ID" || name == "GROUP_ID") context_.fail(3001, offset, "ROLLUP and CUBE");
    if (name == "XMLAGG" || name == "XMLELEMENT" || name == "XMLTYPE" || name == "EXTRACTVALUE")
        context_.fail(3001, offset, "XML functions");
    if (name == "MEDIAN") {
        if (aggregatesForbidden(clause)) context_.fail(934, offset);
        needArgs(1, 1);
        auto e = types::makeCall("ORA_PERCENTILE_CONT",
                                 {types::makeLiteral("0.5", OraType::Number, offset), types::makeLiteral("0", OraType::Number, offset),
                                  types::toNumber(args[0])},
                                 OraType::Number, offset);
        e->aggregate = true;
        e->aggregateCall = true;
        return e;
    }
    if (name == "NULLIF") {
        needArgs(2, 2);
        auto first = args[0], second = args[1];
        types::unifyForComparison(first, second);
        OraType type = types::isText(args[0]->type) ? OraType::Varchar2 : args[0]->type;
        auto e = types::makeCall("nullif", {first, second}, type, offset);
        e->size = args[0]->size;
        return e;
    }
    if (name == "CONCAT") {
        needArgs(2, 2);
        return types::makeCall("ORA_CONCAT", {types::toText(args[0]), types::toText(args[1])}, OraType::Varchar2, offset);
    }
    if (name == "REGEXP_LIKE") {
        // a condition: it stands where comparisons stand
        needArgs(2, 3);
        auto test = types::makeNode(Kind::Compare, offset, OraType::Boolean);
        test->text = "=";
        for (auto& a : args) a = types::toText(a);
        test->args = {types::makeCall("ORA_REGEXP_LIKE", std::move(args), OraType::Number, offset),
                      types::makeLiteral("1", OraType::Number, offset)};
        return test;
    }
    if (name == "EXTRACT") {
        needArgs(2, 2);
        if (expr.args[0]->kind != ast::ExprKind::StringLiteral) context_.fail(936, offset);
        const std::string& field = expr.args[0]->text;
        if (field.rfind("TIMEZONE", 0) == 0) context_.fail(3001, offset, "EXTRACT of time zone fields");
        if (field != "YEAR" && field != "MONTH" && field != "DAY" && field != "HOUR" && field != "MINUTE" && field != "SECOND")
            context_.fail(907, expr.args[0]->offset);
        // an interval is kept as a NUMBER (of days, or of months for YEAR and MONTH)
        if (args[1]->type == OraType::Number)
            return types::makeCall("ORA_EXTRACT_INTERVAL", {args[0], args[1]}, OraType::Number, offset);
        return types::makeCall("ORA_EXTRACT", {args[0], types::toDate(args[1])}, OraType::Number, offset);
    }
    if (name == "CAST") return resolveCast(expr, std::move(args[0]), offset);
    if (name == "SYS_CONTEXT") {
        needArgs(2, 3);
        std::string space = expr.args[0]->kind == ast::ExprKind::StringLiteral ? expr.args[0]->text : std::string();
        std::transform(space.begin(), space.end(), space.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        auto e = space == "USERENV" ? types::makeCall("ORA_USERENV", {args[1]}, OraType::Varchar2, offset)
                                    : types::makeCall("ORA_SYS_CONTEXT", {types::toText(args[0]), types::toText(args[1])},
                                                      OraType::Varchar2, offset);
        e->size = 256;
        return e;
    }
    if (name == "DUMP" || name == "VSIZE") {
        needArgs(1, name == "DUMP" ? 4 : 1);
        // SQLite holds a DATE as a number: which bytes to show is known only here
        const bool date = args[0]->type == OraType::Date;
        auto e = types::makeCall("ORA_" + name + (date ? "_DATE" : ""), std::move(args),
                                 name == "DUMP" ? OraType::Varchar2 : OraType::Number, offset);
        e->size = name == "DUMP" ? 4000 : 22;
        return e;
    }
    if (name == "STANDARD_HASH") {
        needArgs(1, 2);
        const bool date = args[0]->type == OraType::Date;
        std::string method = "SHA1";
        if (args.size() == 2) method = args[1]->kind == Kind::Literal ? args[1]->text : "";
        std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
        // the digest's length, where the method is written as a literal
        auto e = types::makeCall(date ? "ORA_STANDARD_HASH_DATE" : "ORA_STANDARD_HASH", std::move(args), OraType::Raw, offset);
        e->size = method.find("SHA1") != std::string::npos ? 20 : method.find("SHA256") != std::string::npos ? 32
                : method.find("SHA384") != std::string::npos ? 48 : method.find("MD5") != std::string::npos ? 16 : 64;
        return e;
    }
    if (name == "SYS_GUID") {
        needArgs(0, 0);
        auto e = types::makeCall("randomblob", {types::makeLiteral("16", OraType::Number, offset)}, OraType::Raw, offset);
        e->size = 16;
        return e;
    }
    if (name == "TO_CHAR") {
        needArgs(1, 3);
        OraType t = args[0]->type;
        // NLS parameters: a date's may name its language; for a number the session's count
        if (argc == 3 && t != OraType::Date) args.pop_back();
        if (t == OraType::Date) {
            if (argc == 1) args.push_back(types::nullLiteral(offset));
            return types::makeCall("ORA_TO_CHAR_DATE", std::move(args), OraType::Varchar2, offset);
        }
        if (types::isText(t) && argc == 1) {
            auto e = std::make_shared<bound::Expr>(*args[0]);
            e->type = OraType::Varchar2;
            return e;
        }
        if (types::isText(t)) args[0] = types::toNumber(args[0]);
        return types::makeCall("ORA_TO_CHAR_NUMBER", std::move(args), OraType::Varchar2, offset);
    }
    if (name == "TRUNC" || name == "ROUND") {
        needArgs(1, 2);
        bool isDate = args[0]->type == OraType::Date;
        if (!isDate) args[0] = types::toNumber(args[0]);
        std::string fn = "ORA_" + name + (isDate ? "_DATE" : "_NUMBER");
        return types::makeCall(fn, std::move(args), isDate ? OraType::Date : OraType::Number, offset);
    }
    if (name == "NVL" || name == "COALESCE") {
        if (name == "NVL") needArgs(2, 2);
        else needArgs(1, -1);
        OraType t = OraType::Unknown;
        int size = 0;
        for (const auto& a : args)
            if (a->type != OraType::Unknown) { t = a->type; size = a->size; break; }
        for (auto& a : args) a = types::convertTo(a, t);
        if (types::isText(t)) t = OraType::Varchar2;
        auto e = types::makeCall("coalesce", std::move(args), t, offset);
        e->size = size;
        return e;
    }
    if (name == "NVL2" || name == "DECODE") {
        if (name == "NVL2") needArgs(3, 3);
        else needArgs(3, -1);
        auto e = types::makeNode(Kind::Case, offset, OraType::Unknown);
        std::vector<std::size_t> results;
        if (name == "NVL2") {
            auto test = types::makeNode(Kind::IsNull, offset, OraType::Boolean);
            test->negated = true;
            test->args.push_back(args[0]);
            e->args = {test, args[1], args[2]};
            e->hasElse = true;
            results = {1, 2};
        } else {
            // DECODE matches NULL with NULL: IS, not =
            std::size_t i = 1;
            for (; i + 1 < args.size(); i += 2) {
                auto value = args[0];
                auto search = args[i];
                types::unifyForComparison(value, search);
                auto test = types::makeNode(Kind::Compare, args[i]->offset, OraType::Boolean);
                test->text = "IS";
                test->args = {value, search};
                e->args.push_back(test);
                results.push_back(e->args.size());
                e->args.push_back(args[i + 1]);
            }
            if (i < args.size()) {
                e->hasElse = true;
                results.push_back(e->args.size());
                e->args.push_back(args[i]);
            }
        }
        types::typeCaseResults(*e, results);
        for (const auto& a : e->args) e->aggregate = e->aggregate || a->aggregate;
        return e;
    }
    return resolveStoredCall(expr, std::move(args), true);
}

// LISTAGG, PERCENTILE_CONT and PERCENTILE_DISC with their WITHIN GROUP (ORDER BY ...).
ExprPtr Resolver::resolveWithinGroup(const ast::Expr& expr, std::vector<ExprPtr> args, const Scope& scope, Clause clause) {
    const int offset = expr.offset;
    const std::string& name = expr.parts[0];
    if (expr.over) context_.fail(3001, offset, "analytic " + name);
    if (aggregatesForbidden(clause)) context_.fail(934, offset);
    std::vector<bound::OrderTerm> order;
    std::string directions;
    for (const auto& item : *expr.withinGroup) {
        bound::OrderTerm term;
        term.expr = resolveExpr(*item.expr, scope, clause);
        term.descending = item.descending;
        if (item.nulls != ast::NullsOrder::Default) context_.fail(3001, offset, "NULLS FIRST/LAST in WITHIN GROUP");
        directions += item.descending ? "D" : "A";
        order.push_back(term);
    }
    ExprPtr e;
    if (name == "LISTAGG") {
        if (args.empty() || args.size() > 2) context_.fail(909, offset);
        std::vector<ExprPtr> callArgs = {types::toText(args[0]),
                                         args.size() > 1 ? types::toText(args[1]) : types::nullLiteral(offset),
                                         types::makeLiteral(sqlite::quoteLiteral(directions), OraType::Varchar2, offset)};
        for (auto& term : order) callArgs.push_back(term.expr);
        e = types::makeCall("ORA_LISTAGG", std::move(callArgs), OraType::Varchar2, offset);
        e->size = 4000;
    } else if (name == "PERCENTILE_CONT" || name == "PERCENTILE_DISC") {
        if (args.size() != 1 || order.size() != 1) context_.fail(909, offset);
        e = types::makeCall("ORA_" + name,
                            {types::toNumber(args[0]), types::makeLiteral(order[0].descending ? "1" : "0", OraType::Number, offset),
                             types::toNumber(order[0].expr)},
                            OraType::Number, offset);
    } else if (name == "RANK" || name == "DENSE_RANK" || name == "PERCENT_RANK" || name == "CUME_DIST") {
        // the hypothetical row's place among the group's rows: one value per sort key
        if (args.empty() || args.size() != order.size()) context_.fail(909, offset);
        std::vector<ExprPtr> callArgs = {types::makeLiteral(sqlite::quoteLiteral(name), OraType::Varchar2, offset),
                                         types::makeLiteral(sqlite::quoteLiteral(directions), OraType::Varchar2, offset)};
        for (std::size_t i = 0; i < args.size(); ++i) {
            // the hypothetical value is compared as a value of its key's type
            ExprPtr value = args[i];
            if (types::isText(order[i].expr->type)) value = types::toText(value);
            else if (order[i].expr->type == OraType::Date) value = types::toDate(value);
            else if (order[i].expr->type == OraType::Number) value = types::toNumber(value);
            callArgs.push_back(value);
        }
        for (auto& term : order) callArgs.push_back(term.expr);
        e = types::makeCall("ORA_HYPOTHETICAL", std::move(callArgs), OraType::Number, offset);
    } else {
        context_.fail(3001, offset, name + " WITHIN GROUP");
    }
    e->aggregate = true;
    e->aggregateCall = true;
    return e;
}

ExprPtr Resolver::resolveStoredCall(const ast::Expr& expr, std::vector<ExprPtr> args, bool mustExist) {
    const auto& p = expr.parts;
    std::optional<ObjectInfo> object;
    std::string qualified;
    auto lookup = [&](const std::string& owner, const std::string& name, catalog::ObjectType type) {
        auto found = context_.schema.findObject(owner, name);
        if (found && found->type == type) return found;
        return std::optional<ObjectInfo>();
    };
    if (p.size() == 1) {
        object = lookup("", p[0], catalog::ObjectType::Function);
        if (!object) object = lookup("", p[0], catalog::ObjectType::Procedure);
        if (object) qualified = object->owner + "." + object->name;
    } else if (p.size() == 2) {
        object = lookup("", p[0], catalog::ObjectType::Package);
        if (!object) object = lookup("", p[0], catalog::ObjectType::Type);   // a static function
        if (object) {
            qualified = object->owner + "." + object->name + "." + p[1];
        } else {
            object = lookup(p[0], p[1], catalog::ObjectType::Function);
            if (object) qualified = object->owner + "." + object->name;
        }
    } else if (p.size() == 3) {
        object = lookup(p[0], p[1], catalog::ObjectType::Package);
        if (!object) object = lookup(p[0], p[1], catalog::ObjectType::Type);
        if (object) qualified = object->owner + "." + object->name + "." + p[2];
    }
    if (!object && (p.size() == 2 || (p.size() == 3 && p[0] == "SYS")))
        if (auto type = context_.schema.suppliedFunction(p[p.size() - 2], p.back()))
            return storedCall("SYS." + p[p.size() - 2] + "." + p.back(), expr, std::move(args), *type);
    if (!object || !context_.schema.mayAccess(*object, "EXECUTE")) {
        if (auto constructed = typeConstructor(expr, args)) return constructed;
        // Oracle's own function, one this database does not compute: a missing feature, not a typo.
        if (mustExist && p.size() == 1 && isOracleSqlFunction(p[0])) context_.fail(3001, expr.offset, p[0] + " function");
        if (mustExist) context_.fail(904, expr.offset, types::quoteParts(p));
        return nullptr;
    }
    context_.reference(object->objectId);
    auto call = storedCall(qualified, expr, std::move(args), OraType::Varchar2);
    // a function giving an object or collection of the schema: packed as one value
    const bool member = object->type == catalog::ObjectType::Package || object->type == catalog::ObjectType::Type;
    const std::string returns = context_.schema.returnTypeOf(object->objectId, member ? p.back() : std::string());
    if (returns.find('.') != std::string::npos) {
        call->type = OraType::Blob;
        call->schemaType = returns;
    }
    return call;
}

} // namespace engine::sql
