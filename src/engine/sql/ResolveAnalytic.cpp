// Binding of analytic calls (f(...) OVER (...)): SQLite's window functions under Oracle's names.
#include "engine/sql/Resolver.h"

#include "engine/sql/FunctionTable.h"
#include "engine/sql/TypeRules.h"

namespace engine::sql {

using bound::ExprPtr;

bool Resolver::isAnalyticOnly(const std::string& name) {
    return name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK" || name == "PERCENT_RANK" ||
           name == "CUME_DIST" || name == "NTILE" || name == "LAG" || name == "LEAD" || name == "FIRST_VALUE" ||
           name == "LAST_VALUE" || name == "NTH_VALUE" || name == "RATIO_TO_REPORT";
}

std::shared_ptr<bound::Window> Resolver::resolveWindow(const ast::WindowSpec& spec, const Scope& scope, Clause clause) {
    auto window = std::make_shared<bound::Window>();
    for (const auto& p : spec.partitionBy) window->partitionBy.push_back(resolveExpr(*p, scope, clause));
    for (const auto& o : spec.orderBy) {
        bound::OrderTerm term;
        term.expr = resolveExpr(*o.expr, scope, clause);
        term.descending = o.descending;
        term.nulls = o.nulls;
        window->orderBy.push_back(term);
    }
    window->frameUnit = spec.frameUnit;
    window->startKind = spec.start.kind;
    window->endKind = spec.end.kind;
    if (spec.start.offset) window->startOffset = types::toNumber(resolveExpr(*spec.start.offset, scope, clause));
    if (spec.end.offset) window->endOffset = types::toNumber(resolveExpr(*spec.end.offset, scope, clause));
    if (window->frameUnit == "RANGE" && (window->startOffset || window->endOffset) && window->orderBy.size() != 1)
        context_.fail(30486, spec.start.offset ? spec.start.offset->offset : 0, "invalid window aggregation group in the window specification");
    return window;
}

// LAG / LEAD (x IGNORE NULLS, n): the n-th value before (after) the row that is not NULL, read
// from the frame of the rows before (after) it. The caller puts the default in where it is NULL.
ExprPtr Resolver::nullSkippingLag(bool lag, std::vector<ExprPtr> args, OraType type, int size,
                                  std::shared_ptr<bound::Window>& window, int offset) {
    auto frame = std::make_shared<bound::Window>(*window);
    frame->frameUnit = "ROWS";
    using Bound = ast::FrameBound::Kind;
    frame->startKind = lag ? Bound::UnboundedPreceding : Bound::Following;
    frame->endKind = lag ? Bound::Preceding : Bound::UnboundedFollowing;
    (lag ? frame->endOffset : frame->startOffset) = types::makeLiteral("1", OraType::Number, offset);
    window = frame;
    args.resize(std::min<std::size_t>(args.size(), 2));
    auto e = types::makeCall(lag ? "ORA_LAST_NOT_NULL" : "ORA_FIRST_NOT_NULL", std::move(args), type, offset);
    e->size = size;
    return e;
}

ExprPtr Resolver::resolveAnalytic(const ast::Expr& expr, const Scope& scope, Clause clause) {
    const int offset = expr.offset;
    if (clause != Clause::SelectList && clause != Clause::OrderBy)
        context_.fail(30483, offset, "window functions are not allowed here");
    if (expr.parts.size() != 1) context_.fail(3001, offset, "analytic use of stored functions");
    const std::string& name = expr.parts[0];
    std::vector<ExprPtr> args;
    for (const auto& a : expr.args) args.push_back(resolveExpr(*a, scope, clause));
    const int argc = static_cast<int>(args.size());
    auto needArgs = [&](int min, int max) {
        if (argc < min || argc > max) context_.fail(909, offset);
    };
    auto window = resolveWindow(*expr.over, scope, clause);
    bool ordered = !window->orderBy.empty();
    auto finish = [&](ExprPtr call) {
        call->window = window;
        // an analytic call does not group its query; what it reads may be aggregates
        bool inner = false;
        for (const auto& a : call->args) inner = inner || a->aggregate;
        for (const auto& p : window->partitionBy) inner = inner || p->aggregate;
        for (const auto& o : window->orderBy) inner = inner || o.expr->aggregate;
        call->aggregate = inner;
        return call;
    };

    if (name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK" || name == "PERCENT_RANK" || name == "CUME_DIST") {
        needArgs(0, 0);
        if (!ordered) context_.fail(30485, offset, "missing ORDER BY expression in the window specification");
        std::string lower = name == "ROW_NUMBER" ? "row_number" : name == "RANK" ? "rank" : name == "DENSE_RANK" ? "dense_rank"
                          : name == "PERCENT_RANK" ? "percent_rank" : "cume_dist";
        return finish(types::makeCall(lower, {}, OraType::Number, offset));
    }
    if (name == "NTILE") {
        needArgs(1, 1);
        if (!ordered) context_.fail(30485, offset, "missing ORDER BY expression in the window specification");
        return finish(types::makeCall("ntile", {types::toNumber(args[0])}, OraType::Number, offset));
    }
    const bool skipsNulls = name == "FIRST_VALUE" || name == "LAST_VALUE" || name == "LAG" || name == "LEAD";
    if (expr.ignoreNulls && !skipsNulls) context_.fail(3001, offset, "IGNORE NULLS in " + name);
    if (name == "LAG" || name == "LEAD") {
        needArgs(1, 3);
        if (!ordered) context_.fail(30485, offset, "missing ORDER BY expression in the window specification");
        OraType type = args[0]->type == OraType::Char ? OraType::Varchar2 : args[0]->type;
        if (argc > 1) args[1] = types::toNumber(args[1]);
        if (argc > 2) args[2] = types::convertTo(args[2], type);
        int size = args[0]->size;
        if (expr.ignoreNulls) {
            ExprPtr fallback = argc > 2 ? args[2] : nullptr;
            auto e = finish(nullSkippingLag(name == "LAG", std::move(args), type, size, window, offset));
            if (!fallback) return e;
            auto chosen = types::makeCall("coalesce", {e, fallback}, type, offset);
            chosen->size = size;
            chosen->aggregate = e->aggregate;
            return chosen;
        }
        auto e = types::makeCall(name == "LAG" ? "lag" : "lead", std::move(args), type, offset);
        e->size = size;
        return finish(e);
    }
    if (name == "FIRST_VALUE" || name == "LAST_VALUE" || name == "NTH_VALUE") {
        needArgs(name == "NTH_VALUE" ? 2 : 1, name == "NTH_VALUE" ? 2 : 1);
        if (argc > 1) args[1] = types::toNumber(args[1]);
        OraType type = args[0]->type == OraType::Char ? OraType::Varchar2 : args[0]->type;
        int size = args[0]->size;
        std::string lower = name == "FIRST_VALUE" ? "first_value" : name == "LAST_VALUE" ? "last_value" : "nth_value";
        // the first or last value of the frame that is not NULL
        if (expr.ignoreNulls) lower = name == "FIRST_VALUE" ? "ORA_FIRST_NOT_NULL" : "ORA_LAST_NOT_NULL";
        auto e = types::makeCall(lower, std::move(args), type, offset);
        e->size = size;
        return finish(e);
    }
    if (name == "RATIO_TO_REPORT") {
        needArgs(1, 1);
        if (ordered) context_.fail(30487, offset, "ORDER BY not allowed here");
        auto value = types::toNumber(args[0]);
        auto total = finish(types::makeCall("sum", {value}, OraType::Number, offset));
        auto e = types::makeCall("ORA_DIV", {value, total}, OraType::Number, offset);
        e->aggregate = total->aggregate;
        return e;
    }
    const FunctionSpec* spec = findBuiltinFunction(name);
    // SQLite's own aggregates run as window functions; Oracle's extra ones (ORA_*) do not
    if (!spec || !spec->aggregate || std::string(spec->sqliteName).rfind("ORA_", 0) == 0)
        context_.fail(3001, offset, "analytic function " + name);
    if (!expr.star) needArgs(1, 1);
    OraType type = OraType::Number;
    int size = 22;
    if (spec->result == ResultRule::FirstArgument && argc > 0) {
        type = types::isText(args[0]->type) ? OraType::Varchar2 : args[0]->type;
        size = args[0]->size;
    } else if (argc > 0 && std::string(spec->sqliteName) != "count") {
        args[0] = types::toNumber(args[0]);
    }
    auto e = types::makeCall(spec->sqliteName, std::move(args), type, offset);
    e->size = size;
    e->distinct = expr.distinct;
    e->star = expr.star;
    if (expr.distinct && ordered) context_.fail(30487, offset, "ORDER BY not allowed here");
    return finish(e);
}

} // namespace engine::sql
