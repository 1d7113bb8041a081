// Deciding at compile time that a DML statement touches one row it names.
#include "engine/sql/ShortStatement.h"

#include <algorithm>

namespace engine::sql {

namespace {

using bound::Expr;
using bound::Kind;

// True for an expression whose value does not depend on the row: no column, no row id, no
// subquery, no stored code.
bool isConstant(const Expr& e) {
    switch (e.kind) {
    case Kind::Column:
    case Kind::RowNumber:
    case Kind::Rowid:
    case Kind::Subquery:
    case Kind::InQuery:
    case Kind::Exists: return false;
    case Kind::Call:
        if (e.text == "ORA_CALL") return false;
        break;
    default: break;
    }
    if (e.query) return false;
    return std::all_of(e.args.begin(), e.args.end(), [](const auto& a) { return !a || isConstant(*a); });
}

// No subquery and no stored code anywhere in it (columns are fine).
bool isPlain(const Expr& e) {
    if (e.query || e.kind == Kind::Subquery || e.kind == Kind::InQuery || e.kind == Kind::Exists) return false;
    if (e.kind == Kind::Call && e.text == "ORA_CALL") return false;
    return std::all_of(e.args.begin(), e.args.end(), [](const auto& a) { return !a || isPlain(*a); });
}

void conjuncts(const bound::ExprPtr& e, std::vector<const Expr*>& out) {
    if (!e) return;
    if (e->kind == Kind::And) {
        for (const auto& a : e->args) conjuncts(a, out);
        return;
    }
    out.push_back(e.get());
}

// The WHERE pins one row: ROWID = constant, or every column of one key = constant.
bool pinsOneRow(const bound::ExprPtr& where, const TableRules& rules) {
    std::vector<const Expr*> terms;
    conjuncts(where, terms);
    std::vector<std::string> equated;
    for (const Expr* t : terms) {
        if (t->kind != Kind::Compare || t->text != "=" || t->args.size() != 2) continue;
        for (int side = 0; side < 2; ++side) {
            const Expr& column = *t->args[side];
            const Expr& value = *t->args[1 - side];
            if (!isConstant(value)) continue;
            if (column.kind == Kind::RowNumber) return true;
            if (column.kind == Kind::Column) equated.push_back(column.column);
        }
    }
    return std::any_of(rules.keys.begin(), rules.keys.end(), [&](const std::vector<std::string>& key) {
        return !key.empty() && std::all_of(key.begin(), key.end(), [&](const std::string& c) {
            return std::find(equated.begin(), equated.end(), c) != equated.end();
        });
    });
}

} // namespace

bool readsOneKeyedRow(const bound::QueryPtr& query, const std::function<TableRules(std::int64_t)>& rulesOf) {
    if (!query || !query->block || query->left || query->right) return false;
    const bound::Block& b = *query->block;
    if (b.sources.size() != 1 || b.hierarchy || !b.groupBy.empty() || b.having || !b.hidden.empty()) return false;
    const bound::Source& source = b.sources[0];
    if (!source.hasRowid || source.query || source.objectId == 0) return false;
    if (!std::all_of(b.columns.begin(), b.columns.end(), [](const auto& c) { return c.expr && isPlain(*c.expr) && !c.expr->aggregate; }))
        return false;
    return b.where && isPlain(*b.where) && pinsOneRow(b.where, rulesOf(source.objectId));
}

bool isShortStatement(const bound::Dml& dml, const TableRules& rules, const std::function<TableRules(std::int64_t)>& rulesOf) {
    if (rules.hasTriggers) return false;
    for (const auto& r : dml.returning)
        if (!isPlain(*r)) return false;
    switch (dml.type) {
    case ast::StatementType::Insert:
        if (dml.query)
            return readsOneKeyedRow(dml.query, rulesOf) &&
                   std::all_of(dml.queryDefaults.begin(), dml.queryDefaults.end(), [](const auto& v) { return !v || isPlain(*v); });
        return std::all_of(dml.values.begin(), dml.values.end(), [](const auto& v) { return isPlain(*v); });
    case ast::StatementType::Update:
        for (const auto& set : dml.sets)
            if (!set.value || !isPlain(*set.value)) return false;
        return dml.where && isPlain(*dml.where) && pinsOneRow(dml.where, rules);
    case ast::StatementType::Delete:
        return !rules.cascades && dml.where && isPlain(*dml.where) && pinsOneRow(dml.where, rules);
    default: return false;
    }
}

} // namespace engine::sql
