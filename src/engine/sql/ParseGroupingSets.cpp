// GROUP BY ROLLUP (...) and CUBE (...): one grouped block per grouping set, joined by UNION ALL.
// In each block the columns its set rolls up read as NULL, and GROUPING() tells them apart.
#include "engine/sql/Parser.h"

#include "engine/OraError.h"

namespace engine::sql {

using namespace ast;

namespace {

bool sameExpr(const Expr& a, const Expr& b) { return a.toString() == b.toString(); }

// `e` with every rolled-up expression replaced by NULL and GROUPING(...) by its answer.
ExprPtr forSet(const ExprPtr& e, const std::vector<ExprPtr>& rolledUp) {
    if (!e) return e;
    if (e->kind == ExprKind::Call && e->parts.size() == 1 && (e->parts[0] == "GROUPING" || e->parts[0] == "GROUPING_ID")) {
        long long bits = 0;
        for (const auto& a : e->args) {
            bits <<= 1;
            for (const auto& r : rolledUp)
                if (sameExpr(*a, *r)) bits |= 1;
        }
        auto n = Parser::makeExpr(ExprKind::NumberLiteral, e->offset);
        n->text = std::to_string(bits);
        return n;
    }
    for (const auto& r : rolledUp)
        if (sameExpr(*e, *r)) return Parser::makeExpr(ExprKind::Null, e->offset);
    // aggregates read the rows themselves, whatever the set groups by
    if (e->kind == ExprKind::Call && e->args.size() <= 1 && e->parts.size() == 1) {
        static const char* aggregates[] = {"SUM", "COUNT", "AVG", "MIN", "MAX", "STDDEV", "VARIANCE", "MEDIAN", "LISTAGG"};
        for (const char* a : aggregates)
            if (e->parts[0] == a) return e;
    }
    auto copy = std::make_shared<Expr>(*e);
    for (auto& a : copy->args) a = forSet(a, rolledUp);
    return copy;
}

// The grouping sets of the list: ROLLUP (a, b) gives (a, b), (a), (); CUBE every subset.
std::vector<std::vector<bool>> groupingSets(std::size_t n, bool cube) {
    std::vector<std::vector<bool>> sets;
    if (cube) {
        for (std::size_t mask = (1u << n); mask-- > 0;) {
            std::vector<bool> in(n);
            for (std::size_t i = 0; i < n; ++i) in[i] = (mask >> (n - 1 - i)) & 1;
            sets.push_back(in);
        }
        return sets;
    }
    for (std::size_t kept = n + 1; kept-- > 0;) {
        std::vector<bool> in(n);
        for (std::size_t i = 0; i < kept; ++i) in[i] = true;
        sets.push_back(in);
    }
    return sets;
}

} // namespace

QueryPtr Parser::expandGroupingSets(QueryPtr query) {
    const QueryBlock& original = *query->block;
    if (original.rollup.size() > 10) fail(3001, current(), "ROLLUP and CUBE over more than ten expressions");
    QueryPtr result;
    for (const auto& in : groupingSets(original.rollup.size(), original.cube)) {
        std::vector<ExprPtr> rolledUp;
        auto block = std::make_shared<QueryBlock>(original);
        block->rollup.clear();
        block->cube = false;
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (in[i]) block->groupBy.push_back(original.rollup[i]);
            else rolledUp.push_back(original.rollup[i]);
        }
        // the first set groups by everything: its block names the columns of the union
        for (auto& item : block->items) item.expr = forSet(item.expr, rolledUp);
        block->having = forSet(block->having, rolledUp);
        auto member = std::make_shared<Query>();
        member->offset = query->offset;
        member->block = block;
        if (!result) {
            result = member;
            continue;
        }
        auto both = std::make_shared<Query>();
        both->offset = query->offset;
        both->op = SetOp::UnionAll;
        both->left = result;
        both->right = member;
        result = both;
    }
    // ORDER BY the written expressions: by their place in the select list
    for (auto item : query->orderBy) {
        for (std::size_t i = 0; i < original.items.size(); ++i) {
            if (!original.items[i].expr || !sameExpr(*item.expr, *original.items[i].expr)) continue;
            auto position = makeExpr(ExprKind::NumberLiteral, item.expr->offset);
            position->text = std::to_string(i + 1);
            item.expr = position;
            break;
        }
        result->orderBy.push_back(item);
    }
    if (query->forUpdate) fail(1786, current(), "FOR UPDATE of this query expression is not allowed");
    return result;
}

} // namespace engine::sql
