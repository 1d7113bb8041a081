// SQLite text of queries: blocks, joins, set operations, Oracle's NULL ordering and ROWNUM limits.
#include "engine/sql/SqliteEmitter.h"

#include "engine/sqlite/SqliteQuote.h"

#include <algorithm>

namespace engine::sql {

using sqlite::quoteIdentifier;

std::string SqliteEmitter::query(const bound::Query& q) {
    std::string out;
    emitQuery(q, out);
    return out;
}

void SqliteEmitter::emitQuery(const bound::Query& q, std::string& out) {
    if (q.offsetRows || q.fetchRows) {
        emitRowLimited(q, out);
        return;
    }
    if (q.block) {
        emitBlock(*q.block, out);
        return;
    }
    emitCompoundMember(*q.left, out);
    switch (q.op) {
    case ast::SetOp::UnionAll: out += " UNION ALL "; break;
    case ast::SetOp::Union: out += " UNION "; break;
    case ast::SetOp::Minus: out += " EXCEPT "; break;
    case ast::SetOp::Intersect: out += " INTERSECT "; break;
    }
    // SQLite groups set operations from the left, as Oracle does; a nested right side needs its own level
    if (q.right->block) emitCompoundMember(*q.right, out);
    else {
        out += "SELECT * FROM (";
        emitQuery(*q.right, out);
        out += ")";
    }
    emitOrder(q.orderBy, out);
}

// OFFSET and FETCH FIRST after the query's own order: a negative or missing count keeps no
// rows, a negative offset skips none and a missing one skips them all, fractions count whole.
// A percentage is of the rows the query gives, rounded up.
void SqliteEmitter::emitRowLimited(const bound::Query& q, std::string& out) {
    bound::Query unlimited = q;
    unlimited.offsetRows = nullptr;
    unlimited.fetchRows = nullptr;
    std::string inner;
    emitQuery(unlimited, inner);
    // a ROWNUM limit of the block already ends its text with a LIMIT
    if (q.block && q.block->limit) out += "SELECT * FROM (" + inner + ")";
    else out += inner;
    out += " LIMIT ";
    if (!q.fetchRows) {
        out += "-1";
    } else if (q.percent) {
        std::string share = "(count(*) * CAST(";
        emitExpr(*q.fetchRows, share);
        share += " AS REAL) / 100.0)";
        out += "(SELECT max(0, coalesce(CAST(" + share + " AS INTEGER) + (" + share + " > CAST(" + share +
               " AS INTEGER)), 0)) FROM (" + inner + "))";
    } else {
        out += "max(0, coalesce(CAST(";
        emitExpr(*q.fetchRows, out);
        out += " AS INTEGER), 0))";
    }
    if (q.offsetRows) {
        out += " OFFSET coalesce(max(0, CAST(";
        emitExpr(*q.offsetRows, out);
        out += " AS INTEGER)), 9223372036854775807)";
    }
}

void SqliteEmitter::emitCompoundMember(const bound::Query& q, std::string& out) {
    bool standsAlone = q.block && q.block->orderBy.empty() && !q.block->limit && !q.block->hierarchy;
    if (!q.block && q.orderBy.empty()) standsAlone = true;
    if (q.offsetRows || q.fetchRows) standsAlone = false;
    if (standsAlone) {
        emitQuery(q, out);
        return;
    }
    out += "SELECT * FROM (";
    emitQuery(q, out);
    out += ")";
}

void SqliteEmitter::emitSource(const bound::Source& s, std::string& out) {
    switch (s.join) {
    case bound::SourceJoin::First: break;
    case bound::SourceJoin::Comma: out += ", "; break;
    case bound::SourceJoin::Inner: out += " JOIN "; break;
    case bound::SourceJoin::Left: out += " LEFT JOIN "; break;
    case bound::SourceJoin::Right: out += " RIGHT JOIN "; break;
    case bound::SourceJoin::Full: out += " FULL JOIN "; break;
    case bound::SourceJoin::Cross: out += " CROSS JOIN "; break;
    }
    if (s.lateral) {
        out += "ORA_COLLECTION_ROWS(";
        emitExpr(*s.collection, out);
        out += ")";
    } else if (s.query) {
        out += "(";
        emitQuery(*s.query, out);
        out += ")";
    } else if (s.collection) {
        out += "(SELECT ";
        for (std::size_t i = 0; i < s.columns.size(); ++i)
            out += (i ? ", " : "") + quoteIdentifier("V" + std::to_string(i)) + " AS " + quoteIdentifier(s.columns[i].name);
        out += " FROM ORA_COLLECTION_ROWS(";
        emitExpr(*s.collection, out);
        out += "))";
    } else {
        out += quoteIdentifier(s.sqliteName);
    }
    out += " AS " + quoteIdentifier(s.alias);
    if (!s.indexedBy.empty()) out += " INDEXED BY " + quoteIdentifier(s.indexedBy);
    // conditions of a comma join still restrict it; an ANSI join needs its ON even without one
    const bool ansiJoin =
        s.join == bound::SourceJoin::Inner || s.join == bound::SourceJoin::Left || s.join == bound::SourceJoin::Right ||
        s.join == bound::SourceJoin::Full;
    if (!ansiJoin && s.on.empty()) return;
    out += " ON ";
    if (s.on.empty()) out += "1";
    for (std::size_t i = 0; i < s.on.size(); ++i) {
        if (i) out += " AND ";
        emitExpr(*s.on[i], out);
    }
}

void SqliteEmitter::emitOrder(const std::vector<bound::OrderTerm>& terms, std::string& out) {
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const auto& t = terms[i];
        out += i ? ", " : " ORDER BY ";
        if (t.expr) emitExpr(*t.expr, out);
        else out += std::to_string(t.position);
        if (t.descending) out += " DESC";
        // Oracle puts NULLs last ascending and first descending; SQLite does the opposite
        bool nullsFirst = t.nulls == ast::NullsOrder::Default ? t.descending : t.nulls == ast::NullsOrder::First;
        out += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    }
}

namespace {

// The rows of a walk in the order Oracle returns them: depth first.
std::string walkOrder(const bound::Hierarchy& h) {
    return " ORDER BY " + quoteIdentifier(h.cteName) + (h.namesParent ? ".\"path\"" : ".\"seq\"");
}

} // namespace

void SqliteEmitter::emitHierarchy(const bound::Block& b, std::string& out) {
    const auto& h = *b.hierarchy;
    const auto& s = b.sources[0];
    std::string cte = quoteIdentifier(h.cteName);
    std::string table = quoteIdentifier(s.sqliteName);
    std::string child = quoteIdentifier(s.alias);
    std::string parent = quoteIdentifier(h.priorAlias);
    std::string level = quoteIdentifier(h.levelColumn);
    // A walk without PRIOR (the `CONNECT BY LEVEL <= n` generator) needs no path: taking the
    // deepest row first from SQLite's queue yields the rows depth first, in time linear in their
    // number; the query numbers them in that order (emitBlock). A walk with PRIOR orders its rows
    // by their path.
    const bool path = h.namesParent;
    std::string columns = "\"rid\", " + level + (path ? ", \"path\"" : "");
    for (const auto& c : h.carried) columns += ", " + quoteIdentifier(c.column);
    out += "WITH RECURSIVE " + cte + "(" + columns + ") AS (SELECT " + child + ".rowid, 1";
    if (path) out += ", '/' || printf('%012d', " + child + ".rowid)";
    for (const auto& c : h.carried) {
        out += ", ";
        emitExpr(*c.start, out);
    }
    out += " FROM " + table + " AS " + child;
    if (h.startWith) {
        out += " WHERE ";
        emitExpr(*h.startWith, out);
    }
    out += " UNION ALL SELECT " + child + ".rowid, " + cte + "." + level + " + 1";
    if (path) out += ", " + cte + ".\"path\" || '/' || printf('%012d', " + child + ".rowid)";
    for (const auto& c : h.carried) {
        out += ", ";
        emitExpr(*c.step, out);
    }
    out += " FROM " + cte + " JOIN " + table + " AS " + parent + " ON " + parent + ".rowid = " + cte +
           ".\"rid\" JOIN " + table + " AS " + child + " ON ";
    emitExpr(*h.connect, out);
    // a row already on the path would loop for ever: Oracle stops with ORA-01436, we stop the branch
    if (path) out += " WHERE instr(" + cte + ".\"path\", printf('/%012d', " + child + ".rowid)) = 0";
    else out += " ORDER BY 2 DESC";
    out += ") ";
}

namespace {

bool hasWindow(const bound::Expr& e) {
    if (e.window) return true;
    for (const auto& a : e.args)
        if (a && hasWindow(*a)) return true;
    return false;
}

// ROWNUM numbers the rows as the WHERE lets them through, before they are grouped, made
// distinct or given analytic values: the limit must come first there.
bool limitsBeforeGrouping(const bound::Block& b) {
    if (!b.limit) return false;
    if (b.distinct || !b.groupBy.empty() || b.having) return true;
    for (const auto& c : b.columns)
        if (c.expr->aggregate || hasWindow(*c.expr)) return true;
    return false;
}

// The single table a limited scan reads in rowid order (an index it is read from has its own).
bool scansInRowidOrder(const bound::Block& b) {
    return b.sources.size() == 1 && b.sources[0].hasRowid && b.sources[0].indexedBy.empty() && !b.hierarchy;
}

} // namespace

void SqliteEmitter::emitSourcesAndWhere(const bound::Block& b, std::string& out) {
    if (!b.sources.empty()) {
        out += " FROM ";
        if (b.hierarchy) {
            const auto& s = b.sources[0];
            const std::string cte = quoteIdentifier(b.hierarchy->cteName);
            const std::string level = quoteIdentifier(b.hierarchy->levelColumn);
            // Whether a row is a leaf is read off its neighbours, not searched for row by row:
            // without PRIOR only the deepest level has no children; with PRIOR a row's
            // descendants directly follow it in the order of the paths.
            const std::string leaf =
                !b.hierarchy->leaf ? std::string()
                : !b.hierarchy->namesParent
                    ? ", " + level + " = max(" + level + ") OVER () AS \"leaf$\""
                    : ", coalesce(substr(lead(\"path\") OVER (ORDER BY \"path\"), 1, length(\"path\") + 1) <> \"path\" || '/', 1) "
                      "AS \"leaf$\"";
            // Without PRIOR the walk's own order is the order: numbered as it comes, sorted by that.
            if (!b.hierarchy->namesParent) {
                out += "(SELECT \"rid\", " + level;
                for (const auto& c : b.hierarchy->carried) out += ", " + quoteIdentifier(c.column);
                out += ", row_number() OVER () AS \"seq\"" + leaf + " FROM " + cte + ") AS ";
            } else if (b.hierarchy->leaf) {
                out += "(SELECT *" + leaf + " FROM " + cte + ") AS ";
            }
            out += cte + " JOIN " + quoteIdentifier(s.sqliteName) + " AS " +
                   quoteIdentifier(s.alias) + " ON " + quoteIdentifier(s.alias) + ".rowid = " +
                   quoteIdentifier(b.hierarchy->cteName) + ".\"rid\"";
        } else {
            for (const auto& s : b.sources) emitSource(s, out);
        }
    }
    if (b.where) {
        out += " WHERE ";
        emitExpr(*b.where, out);
    }
}

// The limited rows come from a derived table that holds, of each source, the columns the rest of
// the block reads; while the rest is written, those sources' names are redirected to it.
void SqliteEmitter::emitLimitedBlock(const bound::Block& b, std::string& out) {
    LimitedRows rows;
    rows.alias = "rownum$" + std::to_string(++limitedCount_);
    rows.block = &b;
    limited_.push_back(&rows);
    std::string select = "SELECT ";
    if (b.distinct) select += "DISTINCT ";
    for (std::size_t i = 0; i < b.columns.size(); ++i) {
        if (i) select += ", ";
        emitExpr(*b.columns[i].expr, select);
        select += " AS " + quoteIdentifier(b.columns[i].description.name);
    }
    std::string tail;
    if (!b.groupBy.empty()) {
        tail += " GROUP BY ";
        emitList(b.groupBy, 0, tail);
    }
    if (b.having) {
        tail += " HAVING ";
        emitExpr(*b.having, tail);
    }
    emitOrder(b.orderBy, tail);
    limited_.pop_back();

    out += select + " FROM (SELECT ";
    if (rows.used.empty()) out += "1";
    for (std::size_t i = 0; i < rows.used.size(); ++i) {
        const auto& [source, column] = rows.used[i];
        if (i) out += ", ";
        out += quoteIdentifier(source) + "." + (column == "rowid" ? column : quoteIdentifier(column)) + " AS " +
               quoteIdentifier(source + "." + column);
    }
    emitSourcesAndWhere(b, out);
    if (scansInRowidOrder(b)) out += " ORDER BY " + quoteIdentifier(b.sources[0].alias) + ".rowid";
    emitLimit(*b.limit, out);
    out += ") AS " + quoteIdentifier(rows.alias) + tail;
}

// SQLite takes only a whole number as LIMIT: a fraction, a number beyond 64 bits or NULL from
// ROWNUM's bound would fail there, so it becomes the whole number of rows it allows.
void SqliteEmitter::emitLimit(const bound::Expr& limit, std::string& out) {
    out += " LIMIT coalesce(CAST(";
    emitExpr(limit, out);
    out += " AS INTEGER), 0)";
}

std::optional<std::string> SqliteEmitter::limitedColumn(const std::string& alias, const std::string& column) {
    for (auto it = limited_.rbegin(); it != limited_.rend(); ++it) {
        LimitedRows& rows = **it;
        std::string source;
        for (const auto& s : rows.block->sources) {
            const bool named = alias.empty() ? std::find(s.usingColumns.begin(), s.usingColumns.end(), column) != s.usingColumns.end() &&
                                                   std::find(s.hiddenColumns.begin(), s.hiddenColumns.end(), column) == s.hiddenColumns.end()
                                             : s.alias == alias;
            if (named) {
                source = s.alias;
                break;
            }
        }
        if (source.empty()) continue;
        std::pair<std::string, std::string> key{source, column};
        if (std::find(rows.used.begin(), rows.used.end(), key) == rows.used.end()) rows.used.push_back(key);
        return quoteIdentifier(rows.alias) + "." + quoteIdentifier(source + "." + column);
    }
    return std::nullopt;
}

void SqliteEmitter::emitBlock(const bound::Block& b, std::string& out) {
    if (limitsBeforeGrouping(b)) {
        emitLimitedBlock(b, out);
        return;
    }
    if (b.hierarchy) emitHierarchy(b, out);
    out += "SELECT ";
    if (b.distinct) out += "DISTINCT ";
    for (std::size_t i = 0; i < b.columns.size(); ++i) {
        if (i) out += ", ";
        emitExpr(*b.columns[i].expr, out);
        out += " AS " + quoteIdentifier(b.columns[i].description.name);
    }
    for (const auto& h : b.hidden) {
        out += ", ";
        emitExpr(*h, out);
    }
    emitSourcesAndWhere(b, out);
    if (!b.groupBy.empty()) {
        out += " GROUP BY ";
        emitList(b.groupBy, 0, out);
    }
    if (b.having) {
        out += " HAVING ";
        emitExpr(*b.having, out);
    }
    // (a walk's rows come in the walk's order instead)
    bool scanOrder = b.limit && scansInRowidOrder(b);
    if (b.limit && !b.orderBy.empty()) {
        // ROWNUM counts rows before ORDER BY sorts them: limit first, then sort the survivors
        std::string inner = out;
        out.clear();
        out += "SELECT * FROM (" + inner;
        if (scanOrder) out += " ORDER BY " + quoteIdentifier(b.sources[0].alias) + ".rowid";
        if (b.hierarchy) out += walkOrder(*b.hierarchy);
        emitLimit(*b.limit, out);
        out += ")";
        emitOrder(b.orderBy, out);
        return;
    }
    if (b.hierarchy && b.orderBy.empty()) out += walkOrder(*b.hierarchy);
    emitOrder(b.orderBy, out);
    if (b.limit) {
        if (scanOrder) out += " ORDER BY " + quoteIdentifier(b.sources[0].alias) + ".rowid";
        emitLimit(*b.limit, out);
    }
}

} // namespace engine::sql
