// Binding of expressions: names, literals, binds, operators and conditions.
#include "engine/sql/Resolver.h"

#include "engine/sql/TypeRules.h"
#include "engine/sqlite/SqliteQuote.h"

#include <cmath>
#include <cstdlib>

namespace engine::sql {

using ast::ExprKind;
using bound::ExprPtr;
using bound::Kind;

namespace {

void inheritAggregate(bound::Expr& e) {
    for (const auto& a : e.args)
        if (a && a->aggregate) e.aggregate = true;
}

// Oracle keeps integral numbers integral; SQLite would read 1.0 or 1e3 as REAL.
std::string normalizedNumber(const std::string& text) {
    if (text.find_first_of(".eE") == std::string::npos) return text;
    double d = std::strtod(text.c_str(), nullptr);
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) return std::to_string(static_cast<long long>(d));
    return text.front() == '.' ? "0" + text : text;
}

bool isConditionKind(Kind k) {
    switch (k) {
    case Kind::Compare: case Kind::And: case Kind::Or: case Kind::Not: case Kind::IsNull: case Kind::Like:
    case Kind::Between: case Kind::InList: case Kind::InQuery: case Kind::Exists: return true;
    default: return false;
    }
}

} // namespace

ExprPtr Resolver::resolveExpr(const ast::Expr& expr, const Scope& scope, Clause clause) {
    switch (expr.kind) {
    case ExprKind::NumberLiteral:
        return types::makeLiteral(normalizedNumber(expr.text), OraType::Number, expr.offset);
    case ExprKind::StringLiteral: {
        auto e = types::makeLiteral(sqlite::quoteLiteral(expr.text), OraType::Char, expr.offset);
        e->size = static_cast<int>(expr.text.size());
        return e;
    }
    case ExprKind::Null:
        return types::nullLiteral(expr.offset);
    case ExprKind::Bind: {
        const BindVariable* declared = context_.binds.find(expr.text);
        OraType type = declared ? declared->type : OraType::Varchar2;
        auto e = types::makeNode(Kind::Param, expr.offset, type);
        e->paramIndex = context_.addParameter(expr.text, type);
        if (declared && declared->maxSize > 0 && types::isText(type)) e->size = declared->maxSize;
        return e;
    }
    case ExprKind::Name:
        if (expr.isDefault) {
            if (clause == Clause::Values || clause == Clause::Set)
                context_.fail(3001, expr.offset, "DEFAULT as a value in this statement");
            context_.fail(936, expr.offset);
        }
        return resolveName(expr, scope, clause);
    case ExprKind::Call:
        return resolveCall(expr, scope, clause);
    case ExprKind::Unary: {
        auto operand = types::toNumber(resolveExpr(*expr.args[0], scope, clause));
        if (expr.text == "+") return operand;
        // a negative literal stays a literal, so that it can still be folded and compared
        if (operand->kind == Kind::Literal && operand->type == OraType::Number && !operand->text.empty() &&
            operand->text != "NULL") {
            const std::string& t = operand->text;
            return types::makeLiteral(t[0] == '-' ? t.substr(1) : "-" + t, OraType::Number, expr.offset);
        }
        return types::makeCall("ORA_NEG", {operand}, OraType::Number, expr.offset);
    }
    case ExprKind::Binary:
        return resolveArithmetic(expr, scope, clause);
    case ExprKind::Compare:
        return resolveComparison(expr, scope, clause);
    case ExprKind::And:
    case ExprKind::Or:
    case ExprKind::Not: {
        auto e = types::makeNode(expr.kind == ExprKind::And ? Kind::And : expr.kind == ExprKind::Or ? Kind::Or : Kind::Not,
                          expr.offset, OraType::Boolean);
        for (const auto& a : expr.args) {
            auto arg = resolveExpr(*a, scope, clause);
            if (!isConditionKind(arg->kind)) context_.fail(920, a->offset);
            e->args.push_back(arg);
        }
        inheritAggregate(*e);
        return e;
    }
    case ExprKind::IsNull: {
        auto e = types::makeNode(Kind::IsNull, expr.offset, OraType::Boolean);
        e->negated = expr.negated;
        e->args.push_back(resolveExpr(*expr.args[0], scope, clause));
        inheritAggregate(*e);
        return e;
    }
    case ExprKind::Like: {
        auto e = types::makeNode(Kind::Like, expr.offset, OraType::Boolean);
        e->negated = expr.negated;
        for (const auto& a : expr.args) e->args.push_back(types::toText(resolveExpr(*a, scope, clause)));
        inheritAggregate(*e);
        return e;
    }
    case ExprKind::Between: {
        auto e = types::makeNode(Kind::Between, expr.offset, OraType::Boolean);
        e->negated = expr.negated;
        auto value = resolveExpr(*expr.args[0], scope, clause);
        auto low = resolveExpr(*expr.args[1], scope, clause);
        auto high = resolveExpr(*expr.args[2], scope, clause);
        auto valueForLow = value, valueForHigh = value;
        types::unifyForComparison(valueForLow, low);
        types::unifyForComparison(valueForHigh, high);
        e->args = {valueForLow != value ? valueForLow : valueForHigh, low, high};
        inheritAggregate(*e);
        return e;
    }
    case ExprKind::InList: {
        auto e = types::makeNode(Kind::InList, expr.offset, OraType::Boolean);
        e->negated = expr.negated;
        auto value = resolveOperand(*expr.args[0], scope, clause);
        e->args.push_back(value);
        for (std::size_t i = 1; i < expr.args.size(); ++i) {
            auto item = resolveOperand(*expr.args[i], scope, clause);
            if ((item->kind == Kind::Row) != (value->kind == Kind::Row) ||
                (item->kind == Kind::Row && item->args.size() != value->args.size()))
                context_.fail(920, expr.args[i]->offset);
            auto converted = value;
            types::unifyForComparison(converted, item);
            if (converted != value) e->args[0] = converted;
            e->args.push_back(item);
        }
        inheritAggregate(*e);
        return e;
    }
    case ExprKind::InQuery: {
        auto e = types::makeNode(Kind::InQuery, expr.offset, OraType::Boolean);
        e->negated = expr.negated;
        auto value = resolveOperand(*expr.args[0], scope, clause);
        e->query = resolveSubquery(*expr.query, scope);
        std::size_t width = value->kind == Kind::Row ? value->args.size() : 1;
        if (e->query->columns.size() > width) context_.fail(913, expr.query->offset);
        if (e->query->columns.size() < width) context_.fail(947, expr.query->offset);
        if (width == 1) {
            // a text value against numbers compares as a number, as Oracle does
            auto probe = types::makeLiteral("NULL", e->query->columns[0].type, expr.offset);
            types::unifyForComparison(value, probe);
        }
        e->args.push_back(value);
        inheritAggregate(*e);
        return e;
    }
    case ExprKind::Exists: {
        auto e = types::makeNode(Kind::Exists, expr.offset, OraType::Boolean);
        e->query = resolveSubquery(*expr.query, scope);
        return e;
    }
    case ExprKind::Subquery: {
        auto q = resolveSubquery(*expr.query, scope);
        if (q->columns.size() > 1) context_.fail(913, expr.query->offset);
        auto e = types::makeNode(Kind::Subquery, expr.offset, q->columns[0].type);
        e->size = q->columns[0].size;
        e->query = q;
        return e;
    }
    case ExprKind::Case:
        return resolveCase(expr, scope, clause);
    case ExprKind::Prior: {
        if (clause != Clause::ConnectBy || !scope.hierarchy) context_.fail(936, expr.offset);
        Scope prior = scope;
        prior.inPrior = true;
        return resolveExpr(*expr.args[0], prior, clause);
    }
    case ExprKind::Quantified:
        return resolveQuantified(expr, scope, clause);
    case ExprKind::Attribute:
        context_.fail(911, expr.offset);
    case ExprKind::Row:
        // A list of values stands only where a comparison or IN takes it: Oracle reads the
        // comma of ('a', 'b') elsewhere as a parenthesis left open.
        context_.fail(907, expr.args.size() > 1 ? expr.args[1]->offset : expr.offset);
    }
    context_.fail(936, expr.offset);
}

ExprPtr Resolver::resolveOperand(const ast::Expr& expr, const Scope& scope, Clause clause) {
    if (expr.kind != ExprKind::Row) return resolveExpr(expr, scope, clause);
    auto e = types::makeNode(Kind::Row, expr.offset, OraType::Unknown);
    for (const auto& a : expr.args) e->args.push_back(resolveExpr(*a, scope, clause));
    inheritAggregate(*e);
    return e;
}

// x op ANY (...) holds when the comparison holds for some value; x op ALL (...) when it holds
// for every one (and so for none at all).
ExprPtr Resolver::resolveQuantified(const ast::Expr& expr, const Scope& scope, Clause clause) {
    bool all = expr.parts[0] == "ALL";
    if (!expr.query) {
        ExprPtr result;
        for (std::size_t i = 1; i < expr.args.size(); ++i) {
            ast::Expr compare;
            compare.kind = ExprKind::Compare;
            compare.offset = expr.offset;
            compare.text = expr.text;
            compare.args = {expr.args[0], expr.args[i]};
            auto test = resolveComparison(compare, scope, clause);
            if (!result) {
                result = test;
                continue;
            }
            auto joined = types::makeNode(all ? Kind::And : Kind::Or, expr.offset, OraType::Boolean);
            joined->args = {result, test};
            inheritAggregate(*joined);
            result = joined;
        }
        return result;
    }
    auto value = resolveExpr(*expr.args[0], scope, clause);
    auto values = resolveSubquery(*expr.query, scope);
    if (values->columns.size() > 1) context_.fail(913, expr.query->offset);
    // SELECT 1 FROM (values) q WHERE value op q.column, under EXISTS (ANY) or NOT EXISTS of the
    // rows where it does not hold (ALL)
    auto block = std::make_shared<bound::Block>();
    bound::Source source;
    source.alias = context_.uniqueAlias("q$");
    source.join = bound::SourceJoin::First;
    source.oracleAlias = source.alias;
    source.query = values;
    block->sources.push_back(source);
    ColumnInfo column;
    column.name = values->columns[0].name;
    column.type = values->columns[0].type;
    auto element = types::makeColumn(source.alias, column, expr.offset);
    auto left = value;
    types::unifyForComparison(left, element);
    auto test = types::makeNode(Kind::Compare, expr.offset, OraType::Boolean);
    test->text = expr.text;
    test->args = {left, element};
    if (all) {
        auto holds = types::makeCall("coalesce", {test, types::makeLiteral("0", OraType::Number, expr.offset)},
                                     OraType::Number, expr.offset);
        auto fails = types::makeNode(Kind::Not, expr.offset, OraType::Boolean);
        fails->args = {holds};
        block->where = fails;
    } else {
        block->where = test;
    }
    bound::OutputColumn one;
    one.expr = types::makeLiteral("1", OraType::Number, expr.offset);
    one.description.name = "ONE";
    block->columns.push_back(one);
    auto query = std::make_shared<bound::Query>();
    query->block = block;
    query->columns = {one.description};
    auto e = types::makeNode(Kind::Exists, expr.offset, OraType::Boolean);
    e->query = query;
    e->aggregate = value->aggregate;
    if (!all) return e;
    auto none = types::makeNode(Kind::Not, expr.offset, OraType::Boolean);
    none->args = {e};
    none->aggregate = e->aggregate;
    return none;
}

bound::QueryPtr Resolver::resolveSubquery(const ast::Query& query, const Scope& scope) {
    return resolveQuery(query, &scope);
}

ExprPtr Resolver::resolveArithmetic(const ast::Expr& expr, const Scope& scope, Clause clause) {
    auto left = resolveExpr(*expr.args[0], scope, clause);
    auto right = resolveExpr(*expr.args[1], scope, clause);
    const std::string& op = expr.text;
    ExprPtr e;
    if (op == "||") {
        e = types::makeCall("ORA_CONCAT", {types::toText(left), types::toText(right)}, OraType::Varchar2, expr.offset);
        int size = (left->size ? left->size : 4000) + (right->size ? right->size : 4000);
        e->size = size > 4000 ? 4000 : size;
        return e;
    }
    if (op == "/") {
        return types::makeCall("ORA_DIV", {types::toNumber(left), types::toNumber(right)}, OraType::Number, expr.offset);
    }
    // The arithmetic itself is the shared value operations' (ORA_ADD ...), so that SQL and
    // PL/SQL compute alike.
    if (op == "+" || op == "-") {
        bool leftDate = left->type == OraType::Date, rightDate = right->type == OraType::Date;
        if (leftDate && rightDate) {
            if (op == "+") context_.fail(975, expr.offset, "date + date not allowed");
            return types::makeCall("ORA_DATE_DIFF", {left, right}, OraType::Number, expr.offset);
        }
        if (leftDate)
            return types::makeCall(op == "+" ? "ORA_DATE_ADD" : "ORA_DATE_SUB", {left, types::toNumber(right)},
                                   OraType::Date, expr.offset);
        if (rightDate) {
            if (op == "-") context_.fail(932, expr.offset, "expected DATE got NUMBER");
            return types::makeCall("ORA_DATE_ADD", {right, types::toNumber(left)}, OraType::Date, expr.offset);
        }
    }
    const char* function = op == "+" ? "ORA_ADD" : op == "-" ? "ORA_SUB" : "ORA_MUL";
    return types::makeCall(function, {types::toNumber(left), types::toNumber(right)}, OraType::Number, expr.offset);
}

ExprPtr Resolver::resolveComparison(const ast::Expr& expr, const Scope& scope, Clause clause) {
    auto left = resolveOperand(*expr.args[0], scope, clause);
    auto right = resolveOperand(*expr.args[1], scope, clause);
    auto e = types::makeNode(Kind::Compare, expr.offset, OraType::Boolean);
    e->text = expr.text;
    // ROWID compares as SQLite's row number, so that the lookup is a key search
    auto asRowNumber = [](const ExprPtr& rowid) {
        auto n = std::make_shared<bound::Expr>(*rowid);
        n->kind = Kind::RowNumber;
        n->type = OraType::Number;
        return n;
    };
    if (left->kind == Kind::Rowid || right->kind == Kind::Rowid) {
        if (left->kind == Kind::Rowid && right->kind == Kind::Rowid) {
            left = asRowNumber(left);
            right = asRowNumber(right);
        } else if (left->kind == Kind::Rowid) {
            left = asRowNumber(left);
            right = types::makeCall("ORA_ROWID_NUM", {right}, OraType::Number, right->offset);
        } else {
            right = asRowNumber(right);
            left = types::makeCall("ORA_ROWID_NUM", {left}, OraType::Number, left->offset);
        }
    } else if (left->kind == Kind::Row || right->kind == Kind::Row) {
        // row comparisons go through as SQLite row values, a row only against one as wide
        if (left->kind != right->kind || left->args.size() != right->args.size()) context_.fail(920, expr.offset);
    } else {
        types::unifyForComparison(left, right);
    }
    e->args = {left, right};
    inheritAggregate(*e);
    return e;
}

ExprPtr Resolver::resolveCase(const ast::Expr& expr, const Scope& scope, Clause clause) {
    auto e = types::makeNode(Kind::Case, expr.offset, OraType::Unknown);
    e->hasOperand = expr.hasOperand;
    e->hasElse = expr.hasElse;
    std::size_t i = 0;
    ExprPtr operand;
    if (expr.hasOperand) {
        operand = resolveExpr(*expr.args[0], scope, clause);
        e->args.push_back(operand);
        i = 1;
    }
    std::size_t pairsEnd = expr.args.size() - (expr.hasElse ? 1 : 0);
    std::vector<std::size_t> resultIndexes;
    for (; i < pairsEnd; i += 2) {
        auto when = resolveExpr(*expr.args[i], scope, clause);
        if (operand) {
            auto converted = operand;
            types::unifyForComparison(converted, when);
            if (converted != operand) e->args[0] = converted;
        } else if (!isConditionKind(when->kind)) {
            context_.fail(920, expr.args[i]->offset);
        }
        e->args.push_back(when);
        resultIndexes.push_back(e->args.size());
        e->args.push_back(resolveExpr(*expr.args[i + 1], scope, clause));
    }
    if (expr.hasElse) {
        resultIndexes.push_back(e->args.size());
        e->args.push_back(resolveExpr(*expr.args.back(), scope, clause));
    }
    types::typeCaseResults(*e, resultIndexes);
    inheritAggregate(*e);
    return e;
}

ExprPtr Resolver::findColumn(const std::vector<std::string>& parts, const Scope& scope, int offset) {
    const std::size_t n = parts.size();
    if (n > 3) return nullptr;
    for (const Scope* s = &scope; s; s = s->parent) {
        if (!s->sources) continue;
        const bound::Source* found = nullptr;
        const ColumnInfo* column = nullptr;
        bool sourceMatched = false;
        for (const auto& source : *s->sources) {
            if (n == 2 && source.oracleAlias != parts[0]) continue;
            if (n == 3 && (source.aliased || source.owner != parts[0] || source.name != parts[1])) continue;
            sourceMatched = true;
            const std::string& name = parts.back();
            if (name == "ROWID" && n > 1) {
                if (!source.hasRowid) context_.fail(1445, offset, "cannot select ROWID from, or sample, a join view without a key-preserved table");
                auto e = types::makeNode(Kind::Rowid, offset, OraType::Rowid);
                e->text = source.alias;
                e->objectId = source.objectId;
                return e;
            }
            if (n > 1 && std::find(source.usingColumns.begin(), source.usingColumns.end(), name) != source.usingColumns.end())
                context_.fail(25154, offset, "column part of USING clause cannot have qualifier");
            for (const auto& c : source.columns) {
                if (c.name != name) continue;
                if (n == 1 && std::find(source.hiddenColumns.begin(), source.hiddenColumns.end(), name) !=
                                  source.hiddenColumns.end())
                    continue;
                if (found) context_.fail(918, offset);
                found = &source;
                column = &c;
                break;
            }
        }
        if (found) {
            std::string alias = s->unqualifiedColumns ? std::string() : found->alias;
            if (s->inPrior && s->hierarchy) alias = s->hierarchy->priorAlias;
            return sourceColumn(alias, *found, *column, offset);
        }
        if (sourceMatched && n > 1) context_.fail(904, offset, types::quoteParts(parts));
    }
    return nullptr;
}

ExprPtr Resolver::resolveName(const ast::Expr& expr, const Scope& scope, Clause clause) {
    const auto& parts = expr.parts;
    const int offset = expr.offset;
    if (parts.size() == 1) {
        const std::string& word = parts[0];
        if (word == "USER") return types::makeCall("ORA_USER", {}, OraType::Varchar2, offset);
        if (word == "UID") return types::makeCall("ORA_UID", {}, OraType::Number, offset);
        if (word == "SYSDATE") return types::makeCall("ORA_SYSDATE", {}, OraType::Date, offset);
        // The event attributes a DDL trigger reads: what the server set for the statement firing it.
        if (word == "ORA_SYSEVENT" || word == "ORA_DICT_OBJ_NAME" || word == "ORA_DICT_OBJ_TYPE" || word == "ORA_DICT_OBJ_OWNER")
            return types::makeCall("ORA_SYS_CONTEXT",
                                   {types::makeLiteral("'SYS$DDL_EVENT'", OraType::Varchar2, offset),
                                    types::makeLiteral("'" + word.substr(4) + "'", OraType::Varchar2, offset)},
                                   OraType::Varchar2, offset);
        if (word == "ORA_LOGIN_USER") return types::makeCall("ORA_USER", {}, OraType::Varchar2, offset);
        if (word == "CONNECT_BY_ISLEAF") return resolveWalkFunction(expr, scope, clause);
        if (word == "CONNECT_BY_ISCYCLE") context_.fail(3001, offset, word);
        // TIMESTAMP values are kept as DATEs, to the second
        if (word == "SYSTIMESTAMP" || word == "CURRENT_DATE" || word == "CURRENT_TIMESTAMP" || word == "LOCALTIMESTAMP")
            return types::makeCall("ORA_SYSDATE", {}, OraType::Date, offset);
        if (word == "ROWNUM") {
            if (clause != Clause::SelectList && clause != Clause::OrderBy)
                context_.fail(3001, offset, "ROWNUM in this position");
            return types::makeLiteral("row_number() OVER ()", OraType::Number, offset);
        }
        if (word == "LEVEL") {
            for (const Scope* s = &scope; s; s = s->parent) {
                if (!s->hierarchy) continue;
                // the walk keeps LEVEL beside each row; CONNECT BY tests a candidate child,
                // one level below the parent row the walk holds
                if (clause == Clause::ConnectBy && s == &scope)
                    return types::makeLiteral("(" + sqlite::quoteIdentifier(s->hierarchy->cteName) + "." +
                                                  sqlite::quoteIdentifier(s->hierarchy->levelColumn) + " + 1)",
                                              OraType::Number, offset);
                auto e = types::makeNode(Kind::Column, offset, OraType::Number);
                e->text = s->hierarchy->cteName;
                e->column = s->hierarchy->levelColumn;
                return e;
            }
            context_.fail(1788, offset, "CONNECT BY clause required in this query block");
        }
        if (word == "ROWID") {
            for (const Scope* s = &scope; s; s = s->parent) {
                if (!s->sources || s->sources->empty()) continue;
                if (s->sources->size() > 1) context_.fail(918, offset);
                const auto& source = s->sources->front();
                if (!source.hasRowid) context_.fail(1445, offset, "cannot select ROWID from, or sample, a join view without a key-preserved table");
                auto e = types::makeNode(Kind::Rowid, offset, OraType::Rowid);
                e->text = s->unqualifiedColumns ? std::string() : source.alias;
                e->objectId = source.objectId;
                return e;
            }
            context_.fail(904, offset, "\"ROWID\"");
        }
    }
    if (expr.outerJoin && clause != Clause::Where) context_.fail(1705, offset, "an outer join cannot be specified on a correlation column");
    if (auto column = findColumn(parts, scope, offset)) return column;
    if (auto attribute = attributePath(parts, scope, offset)) return attribute;
    if (auto row = rowObject(expr, scope)) return row;

    const std::string& last = parts.back();
    if (parts.size() >= 2 && (last == "NEXTVAL" || last == "CURRVAL")) {
        std::string owner = parts.size() == 3 ? parts[0] : std::string();
        auto object = context_.schema.findObject(owner, parts[parts.size() - 2]);
        if (object && object->type == catalog::ObjectType::Sequence && context_.schema.mayAccess(*object, "SELECT")) {
            context_.reference(object->objectId);
            auto id = types::makeLiteral(std::to_string(object->objectId), OraType::Number, offset);
            return types::makeCall(last == "NEXTVAL" ? "ORA_NEXTVAL" : "ORA_CURRVAL", {id}, OraType::Number, offset);
        }
    }
    if (context_.names) {
        if (auto scoped = context_.names->resolve(parts)) {
            auto e = types::makeNode(Kind::Param, offset, scoped->type);
            e->paramIndex = context_.addParameter(scoped->bindName, scoped->type);
            e->schemaType = scoped->schemaType;
            return e;
        }
    }
    if (auto call = resolveStoredCall(expr, {}, false)) return call;
    context_.fail(904, offset, types::quoteParts(parts));
}

} // namespace engine::sql
