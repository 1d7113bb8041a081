// Binding of queries: FROM items, the select list, WHERE with ROWNUM and (+), grouping, ORDER BY, FOR UPDATE.
#include "engine/sql/Resolver.h"

#include "engine/sql/BoundWalk.h"

#include "engine/sql/TypeRules.h"
#include "engine/sqlite/SqliteQuote.h"

#include <algorithm>
#include <functional>

namespace engine::sql {

using bound::ExprPtr;
using bound::Kind;
using bound::SourceJoin;

namespace {

ColumnDescription describe(const bound::Expr& e, const std::string& name) {
    ColumnDescription d;
    d.name = name;
    d.type = e.type == OraType::Unknown || e.type == OraType::Boolean ? OraType::Varchar2 : e.type;
    d.size = e.type == OraType::Unknown ? 0 : e.size;
    d.precision = e.precision;
    d.scale = e.scale;
    d.nullable = e.kind == Kind::Column || e.virtualColumn ? e.nullable : true;
    return d;
}

void collectOuterJoinNames(const ast::Expr& e, std::vector<const ast::Expr*>& out) {
    if (e.kind == ast::ExprKind::Name && e.outerJoin) out.push_back(&e);
    for (const auto& a : e.args)
        if (a) collectOuterJoinNames(*a, out);
}

// The sources a bound condition reads directly (its subqueries read their own).
void collectSourceAliases(const bound::Expr& e, std::vector<std::string>& out) {
    if (e.kind == Kind::Column || e.kind == Kind::Rowid || e.kind == Kind::RowNumber) out.push_back(e.text);
    for (const auto& a : e.args)
        if (a) collectSourceAliases(*a, out);
}

// Outer-joined sources in an order where each follows every outer-joined source its conditions
// read, whatever the FROM order: SQLite's ON may only name tables to its left. Of those that
// may come next, the earliest in the FROM clause does.
std::vector<bound::Source> orderOuterJoined(std::vector<bound::Source> joined, CompileContext& context,
                                            int offset) {
    std::vector<std::vector<std::size_t>> needs(joined.size());
    for (std::size_t i = 0; i < joined.size(); ++i) {
        std::vector<std::string> read;
        for (const auto& condition : joined[i].on) collectSourceAliases(*condition, read);
        for (std::size_t j = 0; j < joined.size(); ++j)
            if (j != i && std::find(read.begin(), read.end(), joined[j].alias) != read.end()) needs[i].push_back(j);
    }
    std::vector<bool> placed(joined.size(), false);
    std::vector<bound::Source> ordered;
    while (ordered.size() < joined.size()) {
        std::size_t next = joined.size();
        for (std::size_t i = 0; i < joined.size() && next == joined.size(); ++i) {
            if (placed[i]) continue;
            if (std::all_of(needs[i].begin(), needs[i].end(), [&](std::size_t j) { return placed[j]; })) next = i;
        }
        if (next == joined.size()) context.fail(1416, offset, "two tables cannot be outer-joined to each other");
        placed[next] = true;
        ordered.push_back(std::move(joined[next]));
    }
    return ordered;
}

bool isRownum(const ast::Expr& e) {
    return e.kind == ast::ExprKind::Name && e.parts.size() == 1 && e.parts[0] == "ROWNUM";
}

} // namespace

std::vector<ColumnInfo> Resolver::viewColumns(const bound::Query& query) {
    std::vector<ColumnInfo> columns;
    for (const auto& c : query.columns) {
        ColumnInfo info;
        info.name = c.name;
        info.type = c.type;
        info.length = c.size;
        info.precision = c.precision;
        info.scale = c.scale;
        info.nullable = c.nullable;
        columns.push_back(info);
    }
    return columns;
}

ObjectInfo Resolver::findTable(const std::string& owner, const std::string& name, const std::string& link,
                               const std::string& privilege, int offset) {
    auto object = context_.schema.findObject(owner, name, link);
    if (!object || (object->type != catalog::ObjectType::Table && object->type != catalog::ObjectType::View))
        context_.fail(942, offset);
    if (!context_.schema.mayAccess(*object, privilege)) {
        if (privilege != "SELECT" && context_.schema.mayAccess(*object, "SELECT")) context_.fail(1031, offset);
        context_.fail(942, offset);
    }
    // A table in another database file has a number of that file's dictionary, which names
    // nothing here (the statement's links tell that it reads there).
    if (!object->otherFile) context_.reference(object->objectId);
    if (!link.empty()) context_.useLink(link);
    return *object;
}

bound::Source Resolver::tableSource(const ObjectInfo& object, const std::string& alias) {
    bound::Source source;
    source.oracleAlias = alias.empty() ? object.name : alias;
    source.aliased = !alias.empty();
    source.alias = context_.uniqueAlias(source.oracleAlias);
    source.owner = object.owner;
    source.name = object.name;
    source.sqliteName = object.sqliteName.empty() ? object.owner + "." + object.name : object.sqliteName;
    source.columns = object.columns;
    source.objectId = object.objectId;
    source.hasRowid = object.type == catalog::ObjectType::Table && object.link.empty();
    source.damaged = object.damagedBlocks;
    source.rowidKey = object.rowidKey;
    source.rowidKeyConstraint = object.rowidKeyConstraint;
    return source;
}

bound::QueryPtr Resolver::resolveQuery(const ast::Query& query, const Scope* outer, bool topLevel) {
    auto q = std::make_shared<bound::Query>();
    // The row limit counts the query's rows: it names none of their columns.
    std::vector<bound::Source> noSources;
    Scope limitScope{&noSources, outer};
    auto rowLimit = [&] {
        if (query.offsetRows) q->offsetRows = types::toNumber(resolveExpr(*query.offsetRows, limitScope, Clause::Where));
        if (query.fetchRows) q->fetchRows = types::toNumber(resolveExpr(*query.fetchRows, limitScope, Clause::Where));
        q->percent = query.fetchPercent;
        if ((query.offsetRows || query.fetchRows) && query.forUpdate)
            context_.fail(2014, query.forUpdate->offset, "cannot select FOR UPDATE from view with DISTINCT, GROUP BY, etc.");
    };
    if (query.block) {
        q->block = resolveBlock(query, outer, topLevel, q->columns);
        rowLimit();
        return q;
    }
    rowLimit();
    q->op = query.op;
    q->left = resolveQuery(*query.left, outer);
    q->right = resolveQuery(*query.right, outer);
    if (q->left->columns.size() != q->right->columns.size())
        context_.fail(1789, query.right->offset, "query block has incorrect number of result columns");
    q->columns = q->left->columns;
    for (std::size_t i = 0; i < q->columns.size(); ++i) {
        const auto& r = q->right->columns[i];
        if (q->columns[i].size < r.size) q->columns[i].size = r.size;
        q->columns[i].nullable = q->columns[i].nullable || r.nullable;
    }
    resolveOrderBy(query.orderBy, nullptr, nullptr, nullptr, q->orderBy, q->columns);
    if (query.forUpdate) context_.fail(1786, query.forUpdate->offset, "FOR UPDATE of this query expression is not allowed");
    return q;
}

void Resolver::addFromItem(const ast::FromItem& item, SourceJoin join, const Scope* outer,
                           std::vector<bound::Source>& sources,
                           std::vector<std::pair<std::size_t, const ast::Expr*>>& ons) {
    switch (item.kind) {
    case ast::FromItem::Kind::Table: {
        if (item.name == "DUAL" && (item.owner.empty() || item.owner == "SYS") && item.link.empty()) {
            auto dual = context_.schema.findObject(item.owner, item.name);
            if (!dual) return;   // no dictionary entry: a FROM-less select does the same
        }
        ObjectInfo object = findTable(item.owner, item.name, item.link, "SELECT", item.offset);
        bound::Source source = tableSource(object, item.alias);
        source.join = join;
        sources.push_back(std::move(source));
        return;
    }
    case ast::FromItem::Kind::Subquery: {
        if (item.lateral) {
            bound::Source source = lateralSource(item, outer, sources);
            source.join = join;
            sources.push_back(std::move(source));
            return;
        }
        bound::Source source;
        source.query = resolveQuery(*item.query, outer);
        source.oracleAlias = item.alias;
        source.aliased = !item.alias.empty();
        source.alias = context_.uniqueAlias(item.alias.empty() ? "from$" : item.alias);
        source.columns = viewColumns(*source.query);
        source.join = join;
        sources.push_back(std::move(source));
        return;
    }
    case ast::FromItem::Kind::Collection: {
        bound::Source source = item.lateral || readsLeftColumn(item, sources) ? lateralSource(item, outer, sources)
                                                                               : collectionSource(item, outer);
        source.join = join;
        sources.push_back(std::move(source));
        return;
    }
    case ast::FromItem::Kind::Join: {
        addFromItem(*item.left, join, outer, sources, ons);
        if (item.right->kind == ast::FromItem::Kind::Join) context_.fail(3001, item.right->offset, "nested join");
        SourceJoin type = SourceJoin::Inner;
        switch (item.join) {
        case ast::JoinType::Left: type = SourceJoin::Left; break;
        case ast::JoinType::Right: type = SourceJoin::Right; break;
        case ast::JoinType::Full: type = SourceJoin::Full; break;
        case ast::JoinType::Cross: type = SourceJoin::Cross; break;
        default: break;
        }
        std::size_t leftCount = sources.size();
        addFromItem(*item.right, type, outer, sources, ons);
        if (item.on) ons.emplace_back(sources.size() - 1, item.on.get());
        if (!item.usingColumns.empty() || item.natural) joinUsing(item, leftCount, sources);
        return;
    }
    }
}

void Resolver::splitWhere(const ast::Expr* where, std::vector<const ast::Expr*>& conjuncts) {
    if (!where) return;
    if (where->kind == ast::ExprKind::And) {
        splitWhere(where->args[0].get(), conjuncts);
        splitWhere(where->args[1].get(), conjuncts);
    } else {
        conjuncts.push_back(where);
    }
}

ExprPtr Resolver::rownumLimit(const ast::Expr& c, const Scope& scope) {
    if (c.kind != ast::ExprKind::Compare) return nullptr;
    bool leftIs = isRownum(*c.args[0]), rightIs = isRownum(*c.args[1]);
    if (leftIs == rightIs) return nullptr;
    std::string op = c.text;
    if (rightIs) op = op == "<" ? ">" : op == ">" ? "<" : op == "<=" ? ">=" : op == ">=" ? "<=" : op;
    const ast::Expr& bound = leftIs ? *c.args[1] : *c.args[0];
    auto value = types::toNumber(resolveExpr(bound, scope, Clause::Where));
    // The bound becomes the statement's row limit, so it cannot depend on the row.
    bool perRow = false;
    bound::forEachExpr(*value, [&](const bound::Expr& e) {
        perRow = perRow || e.kind == Kind::Column || e.kind == Kind::RowNumber || e.kind == Kind::Rowid;
    });
    if (perRow && (op == "<=" || op == "<")) context_.fail(3001, c.offset, "ROWNUM compared with a value of the row");
    if (op == "=") {
        bool one = value->kind == Kind::Literal && value->text == "1";
        return types::makeLiteral(one ? "1" : "0", OraType::Number, c.offset);
    }
    if (op == "<=") return value;
    if (op == "<") {
        // Up to 18 digits the literal is a 64-bit number; beyond, the subtraction below does it.
        if (value->kind == Kind::Literal && !value->text.empty() && value->text.size() <= 18 &&
            value->text.find_first_not_of("0123456789") == std::string::npos)
            return types::makeLiteral(std::to_string(std::stoll(value->text) - 1), OraType::Number, c.offset);
        auto e = std::make_shared<bound::Expr>();
        e->kind = Kind::Arithmetic;
        e->text = "-";
        e->type = OraType::Number;
        e->args = {value, types::makeLiteral("1", OraType::Number, c.offset)};
        return e;
    }
    return nullptr;
}

// JOIN ... USING (c) and NATURAL JOIN: the join condition equates the named columns, and an
// unqualified name (or *) then means the one column of the side whose rows are all kept.
void Resolver::joinUsing(const ast::FromItem& item, std::size_t leftCount, std::vector<bound::Source>& sources) {
    bound::Source& right = sources.back();
    std::vector<std::string> names = item.usingColumns;
    if (item.natural)
        for (const auto& c : right.columns)
            for (std::size_t i = 0; i < leftCount; ++i)
                for (const auto& l : sources[i].columns)
                    if (l.name == c.name && std::find(names.begin(), names.end(), c.name) == names.end()) names.push_back(c.name);
    if (right.join == SourceJoin::Full) context_.fail(3001, item.offset, "FULL JOIN ... USING");
    for (const auto& name : names) {
        const ColumnInfo* rightColumn = nullptr;
        for (const auto& c : right.columns)
            if (c.name == name) rightColumn = &c;
        std::size_t leftIndex = leftCount;
        const ColumnInfo* leftColumn = nullptr;
        for (std::size_t i = 0; i < leftCount; ++i)
            for (const auto& c : sources[i].columns) {
                if (c.name != name || std::find(sources[i].hiddenColumns.begin(), sources[i].hiddenColumns.end(), name) !=
                                          sources[i].hiddenColumns.end())
                    continue;
                if (leftColumn) context_.fail(918, item.offset);
                leftColumn = &c;
                leftIndex = i;
            }
        if (!rightColumn || !leftColumn) context_.fail(904, item.offset, sqlite::quoteIdentifier(name));
        auto l = sourceColumn(sources[leftIndex].alias, sources[leftIndex], *leftColumn, item.offset);
        auto r = sourceColumn(right.alias, right, *rightColumn, item.offset);
        types::unifyForComparison(l, r);
        auto test = types::makeNode(Kind::Compare, item.offset, OraType::Boolean);
        test->text = "=";
        test->args = {l, r};
        right.on.push_back(test);
        right.usingColumns.push_back(name);
        sources[leftIndex].usingColumns.push_back(name);
        if (right.join == SourceJoin::Right) sources[leftIndex].hiddenColumns.push_back(name);
        else right.hiddenColumns.push_back(name);
    }
    if (names.empty() && item.natural) right.join = right.join == SourceJoin::Inner ? SourceJoin::Cross : right.join;
}

std::shared_ptr<bound::Block> Resolver::resolveBlock(const ast::Query& query, const Scope* outer, bool topLevel,
                                                     std::vector<ColumnDescription>& columns) {
    const ast::QueryBlock& block = *query.block;
    auto out = std::make_shared<bound::Block>();
    out->distinct = block.distinct;
    std::vector<std::pair<std::size_t, const ast::Expr*>> ons;
    for (std::size_t i = 0; i < block.from.size(); ++i)
        addFromItem(*block.from[i], i == 0 ? SourceJoin::First : SourceJoin::Comma, outer, out->sources, ons);
    if (!out->sources.empty()) out->sources[0].join = SourceJoin::First;

    Scope scope;
    scope.sources = &out->sources;
    scope.parent = outer;
    for (const auto& [index, on] : ons) out->sources[index].on.push_back(resolveExpr(*on, scope, Clause::On));

    if (block.connectBy) {
        resolveHierarchy(block, *out, scope);
        scope.hierarchy = &*out->hierarchy;
    }

    std::vector<const ast::Expr*> conjuncts;
    splitWhere(block.where.get(), conjuncts);
    std::vector<ExprPtr> where;
    std::vector<bool> outerJoined(out->sources.size(), false);
    for (const ast::Expr* c : conjuncts) {
        if (auto limit = rownumLimit(*c, scope)) {
            if (out->limit) context_.fail(3001, c->offset, "several ROWNUM conditions");
            out->limit = limit;
            continue;
        }
        auto condition = resolveExpr(*c, scope, Clause::Where);
        std::vector<const ast::Expr*> marked;
        collectOuterJoinNames(*c, marked);
        if (marked.empty()) {
            where.push_back(condition);
            continue;
        }
        if (!ons.empty()) context_.fail(25156, c->offset, "old style outer join (+) cannot be used with ANSI joins");
        Scope local;
        local.sources = &out->sources;
        auto column = findColumn(marked[0]->parts, local, marked[0]->offset);
        if (!column) context_.fail(904, marked[0]->offset, types::quoteParts(marked[0]->parts));
        for (std::size_t i = 0; i < out->sources.size(); ++i) {
            if (out->sources[i].alias != column->text) continue;
            outerJoined[i] = true;
            out->sources[i].on.push_back(condition);
        }
    }
    out->where = types::andAll(std::move(where));

    resolveSelectList(block, *out, scope);
    for (const auto& g : block.groupBy) out->groupBy.push_back(resolveExpr(*g, scope, Clause::GroupBy));
    if (block.having) out->having = resolveExpr(*block.having, scope, Clause::Having);
    for (const auto& c : out->columns) columns.push_back(c.description);
    checkGrouping(*out);
    if (out->limit && out->hierarchy) {
        bool grouped = out->distinct || !out->groupBy.empty() || out->having;
        for (const auto& c : out->columns) grouped = grouped || c.expr->aggregate;
        if (grouped) context_.fail(3001, block.offset, "ROWNUM with CONNECT BY and grouping");
    }
    resolveOrderBy(query.orderBy, &block, out.get(), &scope, out->orderBy, columns);
    if (out->limit) {
        // the sort runs over the limited rows, outside the block: it can only name result columns
        for (auto& term : out->orderBy) {
            if (!term.expr) continue;
            for (std::size_t i = 0; i < out->columns.size() && !term.position; ++i)
                if (out->columns[i].expr->toString() == term.expr->toString()) term.position = static_cast<int>(i) + 1;
            if (!term.position) context_.fail(3001, term.expr->offset, "ORDER BY of a column not selected together with ROWNUM");
            term.expr = nullptr;
        }
    }
    if (query.forUpdate) {
        if (!topLevel) context_.fail(3001, query.forUpdate->offset, "FOR UPDATE in a subquery");
        bool grouped = out->distinct || !out->groupBy.empty() || out->having;
        for (const auto& c : out->columns) grouped = grouped || c.expr->aggregate;
        if (grouped) context_.fail(1786, query.forUpdate->offset, "FOR UPDATE of this query expression is not allowed");
        resolveForUpdate(*query.forUpdate, *out, scope);
    }

    // Tables marked (+) become LEFT JOINs after the tables they hang on.
    if (std::find(outerJoined.begin(), outerJoined.end(), true) != outerJoined.end()) {
        std::vector<bound::Source> inner, joined;
        for (std::size_t i = 0; i < out->sources.size(); ++i) {
            auto& s = out->sources[i];
            if (outerJoined[i]) {
                s.join = SourceJoin::Left;
                joined.push_back(std::move(s));
            } else {
                s.join = SourceJoin::Comma;
                inner.push_back(std::move(s));
            }
        }
        if (inner.empty()) context_.fail(1416, block.offset, "two tables cannot be outer-joined to each other");
        inner[0].join = SourceJoin::First;
        for (auto& s : orderOuterJoined(std::move(joined), context_, block.offset)) inner.push_back(std::move(s));
        out->sources = std::move(inner);
    }
    applyIndexHints(block.hint, *out);
    guardDamagedBlocks(*out);
    return out;
}

void Resolver::resolveSelectList(const ast::QueryBlock& block, bound::Block& out, const Scope& scope) {
    for (const auto& item : block.items) {
        if (item.star) {
            bool matched = false;
            for (const auto& source : out.sources) {
                const auto& q = item.starQualifier;
                if (q.size() == 1 && source.oracleAlias != q[0]) continue;
                if (q.size() == 2 && (source.aliased || source.owner != q[0] || source.name != q[1])) continue;
                matched = true;
                for (const auto& c : source.columns) {
                    if (q.empty() && std::find(source.hiddenColumns.begin(), source.hiddenColumns.end(), c.name) !=
                                         source.hiddenColumns.end())
                        continue;
                    auto e = sourceColumn(source.alias, source, c, item.offset);
                    out.columns.push_back({e, describe(*e, c.name)});
                }
            }
            if (!matched && !item.starQualifier.empty()) context_.fail(904, item.offset, types::quoteParts(item.starQualifier));
            if (!matched && out.sources.empty()) {
                // SELECT * FROM DUAL where the dictionary has no DUAL
                auto e = types::makeLiteral("'X'", OraType::Varchar2, item.offset);
                e->size = 1;
                out.columns.push_back({e, describe(*e, "DUMMY")});
            }
            continue;
        }
        auto e = resolveExpr(*item.expr, scope, Clause::SelectList);
        std::string name = item.alias;
        if (name.empty()) {
            if (item.expr->kind == ast::ExprKind::Name && (e->kind == Kind::Column || e->kind == Kind::Rowid || e->virtualColumn))
                name = item.expr->parts.back();
            else
                name = item.exprText;
        }
        out.columns.push_back({e, describe(*e, name)});
    }
}

void Resolver::resolveOrderBy(const std::vector<ast::OrderItem>& items, const ast::QueryBlock* block, bound::Block* out,
                              const Scope* scope, std::vector<bound::OrderTerm>& terms,
                              const std::vector<ColumnDescription>& columns) {
    for (const auto& item : items) {
        bound::OrderTerm term;
        term.descending = item.descending;
        term.nulls = item.nulls;
        const ast::Expr& e = *item.expr;
        if (e.kind == ast::ExprKind::NumberLiteral) {
            int position = std::atoi(e.text.c_str());
            if (position < 1 || position > static_cast<int>(columns.size()) || e.text.find('.') != std::string::npos)
                context_.fail(1785, e.offset, "ORDER BY item must be the number of a SELECT-list expression");
            term.position = position;
            terms.push_back(term);
            continue;
        }
        int match = 0;
        if (e.kind == ast::ExprKind::Name && e.parts.size() == 1) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (columns[i].name != e.parts[0]) continue;
                if (match) { match = -1; break; }
                match = static_cast<int>(i) + 1;
            }
        }
        if (!block) {
            if (match <= 0) context_.fail(1785, e.offset, "ORDER BY item must be the number of a SELECT-list expression");
            term.position = match;
        } else if (match > 0) {
            term.expr = out->columns[match - 1].expr;
        } else {
            term.expr = resolveExpr(e, *scope, Clause::OrderBy);
            // A constant such as -1 orders nothing on Oracle; SQLite would read it as a position.
            if (term.expr->kind == bound::Kind::Literal || term.expr->kind == bound::Kind::Unary)
                term.expr = types::makeCall("coalesce", {term.expr, types::nullLiteral(e.offset)}, term.expr->type, e.offset);
        }
        terms.push_back(term);
    }
}

void Resolver::resolveForUpdate(const ast::ForUpdate& forUpdate, bound::Block& block, const Scope& scope) {
    locks_.forUpdate = true;
    locks_.nowait = forUpdate.nowait;
    std::vector<const bound::Source*> targets;
    if (forUpdate.columns.empty()) {
        for (const auto& s : block.sources)
            if (s.hasRowid) targets.push_back(&s);
    } else {
        for (const auto& c : forUpdate.columns) {
            auto column = findColumn(c->parts, scope, c->offset);
            if (!column) context_.fail(904, c->offset, types::quoteParts(c->parts));
            for (const auto& s : block.sources)
                if (s.alias == column->text && s.hasRowid &&
                    std::find(targets.begin(), targets.end(), &s) == targets.end())
                    targets.push_back(&s);
        }
    }
    for (const auto* s : targets) {
        // READ lets the rows be seen, not locked.
        if (auto object = context_.schema.findObject(s->owner, s->name);
            object && object->objectId == s->objectId && !context_.schema.mayAccess(*object, catalog::kLockRows))
            context_.fail(1031, forUpdate.offset);
        auto rowNumber = std::make_shared<bound::Expr>();
        rowNumber->kind = Kind::RowNumber;
        rowNumber->type = OraType::Number;
        rowNumber->text = s->alias;
        locks_.rowidColumns.emplace_back(s->objectId, static_cast<int>(block.columns.size() + block.hidden.size()));
        block.hidden.push_back(rowNumber);
    }
}

void Resolver::checkGrouping(const bound::Block& block) {
    bool aggregated = !block.groupBy.empty() || block.having;
    for (const auto& c : block.columns) aggregated = aggregated || c.expr->aggregate;
    if (!aggregated) return;
    std::vector<std::string> groups;
    for (const auto& g : block.groupBy) groups.push_back(g->toString());
    std::function<bool(const bound::Expr&)> grouped = [&](const bound::Expr& e) {
        if (e.aggregateCall || (e.aggregate && e.kind == Kind::Call && e.text != "ORA_CALL" && e.text.rfind("ORA_", 0) != 0))
            return true;
        if (std::find(groups.begin(), groups.end(), e.toString()) != groups.end()) return true;
        if (e.kind == Kind::Column || e.kind == Kind::Rowid || e.kind == Kind::RowNumber) return false;
        if (e.kind == Kind::Subquery || e.kind == Kind::Exists || e.kind == Kind::InQuery) return true;
        for (const auto& a : e.args)
            if (a && !grouped(*a)) return false;
        if (e.window) {
            for (const auto& p : e.window->partitionBy)
                if (!grouped(*p)) return false;
            for (const auto& o : e.window->orderBy)
                if (!grouped(*o.expr)) return false;
        }
        return true;
    };
    for (const auto& c : block.columns) {
        if (!grouped(*c.expr)) context_.fail(block.groupBy.empty() ? 937 : 979, c.expr->offset);
    }
}

} // namespace engine::sql
