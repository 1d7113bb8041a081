// Visits every expression of a bound query, nested queries included.
#pragma once

#include "engine/sql/Bound.h"

#include <functional>

namespace engine::sql::bound {

using ExprVisitor = std::function<void(const Expr&)>;

// Each node once, parents before their arguments; a subquery's own expressions follow its node.
void forEachExpr(const Expr& expr, const ExprVisitor& visit);
void forEachExpr(const Block& block, const ExprVisitor& visit);
void forEachExpr(const Query& query, const ExprVisitor& visit);

} // namespace engine::sql::bound
