// Text dumps of parse-tree nodes, for tests and diagnostics.
#include "engine/sql/Ast.h"

namespace engine::sql::ast {

namespace {

std::string joinParts(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : ".") + p;
    return s;
}

std::string argsText(const std::vector<ExprPtr>& args, std::size_t from = 0) {
    std::string s;
    for (std::size_t i = from; i < args.size(); ++i) s += (i > from ? ", " : "") + args[i]->toString();
    return s;
}

const char* setOpName(SetOp op) {
    switch (op) {
    case SetOp::UnionAll: return "UNION ALL";
    case SetOp::Union: return "UNION";
    case SetOp::Minus: return "MINUS";
    case SetOp::Intersect: return "INTERSECT";
    }
    return "?";
}

} // namespace

std::string Expr::toString() const {
    std::string no = negated ? "NOT " : "";
    switch (kind) {
    case ExprKind::NumberLiteral: return text;
    case ExprKind::StringLiteral: return "'" + text + "'";
    case ExprKind::Null: return "NULL";
    case ExprKind::Bind: return ":" + text;
    case ExprKind::Name: return joinParts(parts) + (outerJoin ? "(+)" : "");
    case ExprKind::Call:
        return joinParts(parts) + "(" + (distinct ? "DISTINCT " : "") + (star ? "*" : argsText(args)) + ")";
    case ExprKind::Unary: return "(" + text + args[0]->toString() + ")";
    case ExprKind::Binary:
    case ExprKind::Compare:
    case ExprKind::And:
    case ExprKind::Or: return "(" + args[0]->toString() + " " + text + " " + args[1]->toString() + ")";
    case ExprKind::Not: return "(NOT " + args[0]->toString() + ")";
    case ExprKind::IsNull: return "(" + args[0]->toString() + " IS " + no + "NULL)";
    case ExprKind::Like:
        return "(" + args[0]->toString() + " " + no + "LIKE " + args[1]->toString() +
               (args.size() > 2 ? " ESCAPE " + args[2]->toString() : "") + ")";
    case ExprKind::Between:
        return "(" + args[0]->toString() + " " + no + "BETWEEN " + args[1]->toString() + " AND " + args[2]->toString() + ")";
    case ExprKind::InList: return "(" + args[0]->toString() + " " + no + "IN (" + argsText(args, 1) + "))";
    case ExprKind::InQuery: return "(" + args[0]->toString() + " " + no + "IN (" + query->toString() + "))";
    case ExprKind::Exists: return "(EXISTS (" + query->toString() + "))";
    case ExprKind::Subquery: return "(" + query->toString() + ")";
    case ExprKind::Case: return "CASE(" + argsText(args) + ")";
    case ExprKind::Prior: return "PRIOR " + args[0]->toString();
    case ExprKind::Row: return "(" + argsText(args) + ")";
    case ExprKind::Quantified: return "(" + args[0]->toString() + " " + text + " " + parts[0] + " (" +
                                      (query ? query->toString() : argsText(args, 1)) + "))";
    case ExprKind::Attribute: return joinParts(parts) + "%" + text;
    }
    return "?";
}

std::string FromItem::toString() const {
    switch (kind) {
    case Kind::Table:
        return (owner.empty() ? "" : owner + ".") + name + (link.empty() ? "" : "@" + link) +
               (alias.empty() ? "" : " " + alias);
    case Kind::Subquery: return "(" + query->toString() + ")" + (alias.empty() ? "" : " " + alias);
    case Kind::Collection: return "TABLE(" + collection->toString() + ")" + (alias.empty() ? "" : " " + alias);
    case Kind::Join:
        return "(" + left->toString() + " JOIN " + right->toString() + (on ? " ON " + on->toString() : "") + ")";
    }
    return "?";
}

std::string Query::toString() const {
    std::string s;
    if (block) {
        s = "SELECT ";
        if (block->distinct) s += "DISTINCT ";
        for (std::size_t i = 0; i < block->items.size(); ++i) {
            const auto& item = block->items[i];
            if (i) s += ", ";
            if (item.star) s += joinParts(item.starQualifier) + (item.starQualifier.empty() ? "*" : ".*");
            else s += item.expr->toString() + (item.alias.empty() ? "" : " AS " + item.alias);
        }
        s += " FROM ";
        for (std::size_t i = 0; i < block->from.size(); ++i) s += (i ? ", " : "") + block->from[i]->toString();
        if (block->where) s += " WHERE " + block->where->toString();
        if (block->connectBy) s += " CONNECT BY " + block->connectBy->toString();
        if (!block->groupBy.empty()) s += " GROUP BY " + argsText(block->groupBy);
        if (block->having) s += " HAVING " + block->having->toString();
    } else if (right) {
        s = left->toString() + " " + setOpName(op) + " " + right->toString();
    } else {
        s = "(" + left->toString() + ")";
    }
    if (!orderBy.empty()) {
        s += " ORDER BY ";
        for (std::size_t i = 0; i < orderBy.size(); ++i)
            s += (i ? ", " : "") + orderBy[i].expr->toString() + (orderBy[i].descending ? " DESC" : "");
    }
    if (offsetRows) s += " OFFSET " + offsetRows->toString() + " ROWS";
    if (fetchRows) s += " FETCH FIRST " + fetchRows->toString() + (fetchPercent ? " PERCENT" : "") + " ROWS ONLY";
    if (forUpdate) s += " FOR UPDATE";
    return s;
}

} // namespace engine::sql::ast
