// Visits every expression of a bound query, nested queries included.
#include "engine/sql/BoundWalk.h"

namespace engine::sql::bound {

namespace {

// Null children are skipped here, so callers can pass absent parts, such as a window without an
// end offset, without checking them first.
void visitIf(const ExprPtr& expr, const ExprVisitor& visit) {
    if (expr) forEachExpr(*expr, visit);
}

// Only each term's expression is visited; the term's other fields are not.
void visitOrder(const std::vector<OrderTerm>& terms, const ExprVisitor& visit) {
    for (const auto& t : terms) visitIf(t.expr, visit);
}

} // namespace

// The walk is pre-order: the node itself, then its arguments in order, then its window's
// partition, order and offset expressions, then any nested query.
void forEachExpr(const Expr& expr, const ExprVisitor& visit) {
    visit(expr);
    for (const auto& a : expr.args) visitIf(a, visit);
    if (expr.window) {
        for (const auto& p : expr.window->partitionBy) visitIf(p, visit);
        visitOrder(expr.window->orderBy, visit);
        visitIf(expr.window->startOffset, visit);
        visitIf(expr.window->endOffset, visit);
    }
    // Recursing through the Query overload means a subquery's expressions come after its own node
    // and after that node's arguments and window.
    if (expr.query) forEachExpr(*expr.query, visit);
}

// Sources come first (ON conditions, collection expression, derived-table query), then select
// columns, hidden columns, WHERE, GROUP BY, HAVING, ORDER BY, the limit, and last the hierarchical
// clause with its carried start and step values.
void forEachExpr(const Block& block, const ExprVisitor& visit) {
    for (const auto& s : block.sources) {
        for (const auto& on : s.on) visitIf(on, visit);
        visitIf(s.collection, visit);
        if (s.query) forEachExpr(*s.query, visit);
    }
    for (const auto& c : block.columns) visitIf(c.expr, visit);
    for (const auto& h : block.hidden) visitIf(h, visit);
    visitIf(block.where, visit);
    for (const auto& g : block.groupBy) visitIf(g, visit);
    visitIf(block.having, visit);
    visitOrder(block.orderBy, visit);
    visitIf(block.limit, visit);
    if (block.hierarchy) {
        visitIf(block.hierarchy->startWith, visit);
        visitIf(block.hierarchy->connect, visit);
        for (const auto& c : block.hierarchy->carried) {
            visitIf(c.start, visit);
            visitIf(c.step, visit);
        }
    }
}

void forEachExpr(const Query& query, const ExprVisitor& visit) {
    // Offset and fetch expressions are visited before the body, whether the query is a block or a
    // combination of two queries.
    visitIf(query.offsetRows, visit);
    visitIf(query.fetchRows, visit);
    // A query with a block returns here, so its left, right and orderBy are never visited even if
    // set.
    if (query.block) {
        forEachExpr(*query.block, visit);
        return;
    }
    if (query.left) forEachExpr(*query.left, visit);
    if (query.right) forEachExpr(*query.right, visit);
    visitOrder(query.orderBy, visit);
}

} // namespace engine::sql::bound
