// Binding of CONNECT BY: the walk over one table from the START WITH rows to their children.
#include "engine/sql/Resolver.h"

namespace engine::sql {

namespace {

bool mentionsPrior(const ast::Expr& expr) {
    if (expr.kind == ast::ExprKind::Prior) return true;
    for (const auto& arg : expr.args)
        if (arg && mentionsPrior(*arg)) return true;
    return false;
}

} // namespace

void Resolver::resolveHierarchy(const ast::QueryBlock& block, bound::Block& out, const Scope& scope) {
    if (out.sources.size() != 1 || !out.sources[0].hasRowid)
        context_.fail(3001, block.connectBy->offset, "CONNECT BY over a join or a view");
    bound::Hierarchy h;
    h.cteName = context_.uniqueAlias("connect$");
    h.levelColumn = "LEVEL";
    h.priorAlias = context_.uniqueAlias("prior$");
    h.namesParent = mentionsPrior(*block.connectBy);
    out.hierarchy = h;
    Scope walk = scope;
    walk.hierarchy = &*out.hierarchy;
    if (block.startWith) out.hierarchy->startWith = resolveExpr(*block.startWith, walk, Clause::Where);
    out.hierarchy->connect = resolveExpr(*block.connectBy, walk, Clause::ConnectBy);
}

} // namespace engine::sql
