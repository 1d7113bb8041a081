// Binding of CONNECT BY: the walk over one table from the START WITH rows to their children.
#include "engine/sql/Resolver.h"

#include "engine/sql/TypeRules.h"
#include "engine/sqlite/SqliteQuote.h"

namespace engine::sql {

using bound::ExprPtr;
using bound::Kind;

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

ExprPtr Resolver::resolveWalkFunction(const ast::Expr& expr, const Scope& scope, Clause clause) {
    const std::string& name = expr.parts[0];
    bound::Hierarchy* h = nullptr;
    for (const Scope* s = &scope; s && !h; s = s->parent) h = s->hierarchy;
    if (!h || clause == Clause::ConnectBy || clause == Clause::Where)
        context_.fail(30002, expr.offset, "SYS_CONNECT_BY_PATH function is not allowed here");
    if (name == "CONNECT_BY_ISLEAF") {
        // a column the emitter computes over the whole walk at once (emitSourcesAndWhere)
        h->leaf = true;
        auto leaf = types::makeNode(Kind::Column, expr.offset, OraType::Number);
        leaf->text = h->cteName;
        leaf->column = "leaf$";
        return leaf;
    }
    if (expr.args.size() != (name == "SYS_CONNECT_BY_PATH" ? 2u : 1u)) context_.fail(909, expr.offset);
    auto value = resolveExpr(*expr.args[0], scope, Clause::SelectList);
    bound::Hierarchy::Carried carried;
    carried.column = "carried$" + std::to_string(h->carried.size() + 1);
    auto previous = types::makeNode(Kind::Column, expr.offset, OraType::Varchar2);
    previous->text = h->cteName;
    previous->column = carried.column;
    if (name == "SYS_CONNECT_BY_PATH") {
        auto separator = types::toText(resolveExpr(*expr.args[1], scope, Clause::SelectList));
        auto piece = types::makeCall("ORA_CONCAT", {separator, types::toText(value)}, OraType::Varchar2, expr.offset);
        carried.start = piece;
        carried.step = types::makeCall("ORA_CONCAT", {previous, piece}, OraType::Varchar2, expr.offset);
    } else {
        carried.start = value;
        carried.step = previous;
    }
    h->carried.push_back(carried);
    auto e = types::makeNode(Kind::Column, expr.offset, name == "CONNECT_BY_ROOT" ? value->type : OraType::Varchar2);
    e->text = h->cteName;
    e->column = carried.column;
    e->size = name == "CONNECT_BY_ROOT" ? value->size : 4000;
    return e;
}

} // namespace engine::sql
