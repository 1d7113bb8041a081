// SQLite text of bound expressions; every compound is parenthesised so precedence never differs.
#include "engine/sql/SqliteEmitter.h"

#include "engine/sqlite/SqliteQuote.h"

namespace engine::sql {

using bound::Kind;

std::string SqliteEmitter::expression(const bound::Expr& expr) {
    std::string out;
    emitExpr(expr, out);
    return out;
}

void SqliteEmitter::emitList(const std::vector<bound::ExprPtr>& list, std::size_t from, std::string& out) {
    for (std::size_t i = from; i < list.size(); ++i) {
        if (i > from) out += ", ";
        emitExpr(*list[i], out);
    }
}

void SqliteEmitter::emitExpr(const bound::Expr& e, std::string& out) {
    const char* no = e.negated ? "NOT " : "";
    switch (e.kind) {
    case Kind::Literal:
        out += e.text;
        return;
    case Kind::Param:
        out += "?" + std::to_string(e.paramIndex);
        return;
    case Kind::Column:
        if (auto limited = limitedColumn(e.text, e.column)) {
            out += *limited;
            return;
        }
        if (!e.text.empty()) out += sqlite::quoteIdentifier(e.text) + ".";
        out += sqlite::quoteIdentifier(e.column);
        return;
    case Kind::RowNumber:
        if (auto limited = limitedColumn(e.text, "rowid")) {
            out += *limited;
            return;
        }
        if (!e.text.empty()) out += sqlite::quoteIdentifier(e.text) + ".";
        out += "rowid";
        return;
    case Kind::Rowid:
        out += "ORA_ROWID(" + std::to_string(e.objectId) + ", ";
        if (auto limited = limitedColumn(e.text, "rowid")) out += *limited;
        else {
            if (!e.text.empty()) out += sqlite::quoteIdentifier(e.text) + ".";
            out += "rowid";
        }
        out += ")";
        return;
    case Kind::Call:
        out += e.text + "(";
        if (e.distinct) out += "DISTINCT ";
        if (e.star) out += "*";
        else emitList(e.args, 0, out);
        out += ")";
        if (e.window) emitWindow(*e.window, out);
        return;
    case Kind::Unary:
        out += "(" + e.text;
        emitExpr(*e.args[0], out);
        out += ")";
        return;
    case Kind::Arithmetic:
    case Kind::Compare:
    case Kind::And:
    case Kind::Or: {
        const std::string op = e.kind == Kind::And ? "AND" : e.kind == Kind::Or ? "OR" : e.text;
        out += "(";
        emitExpr(*e.args[0], out);
        out += " " + op + " ";
        emitExpr(*e.args[1], out);
        out += ")";
        return;
    }
    case Kind::Not:
        out += "(NOT ";
        emitExpr(*e.args[0], out);
        out += ")";
        return;
    case Kind::IsNull:
        out += "(";
        emitExpr(*e.args[0], out);
        out += std::string(" IS ") + no + "NULL)";
        return;
    case Kind::Like:
        out += "(";
        emitExpr(*e.args[0], out);
        out += std::string(" ") + no + "LIKE ";
        emitExpr(*e.args[1], out);
        if (e.args.size() > 2) {
            out += " ESCAPE ";
            emitExpr(*e.args[2], out);
        }
        out += ")";
        return;
    case Kind::Between:
        out += "(";
        emitExpr(*e.args[0], out);
        out += std::string(" ") + no + "BETWEEN ";
        emitExpr(*e.args[1], out);
        out += " AND ";
        emitExpr(*e.args[2], out);
        out += ")";
        return;
    case Kind::InList:
        out += "(";
        emitExpr(*e.args[0], out);
        out += std::string(" ") + no + "IN (";
        emitList(e.args, 1, out);
        out += "))";
        return;
    case Kind::InQuery:
        out += "(";
        emitExpr(*e.args[0], out);
        out += std::string(" ") + no + "IN (";
        emitQuery(*e.query, out);
        out += "))";
        return;
    case Kind::Exists:
        out += std::string("(") + no + "EXISTS (";
        emitQuery(*e.query, out);
        out += "))";
        return;
    case Kind::Subquery:
        out += "(";
        emitQuery(*e.query, out);
        out += ")";
        return;
    case Kind::Case: {
        out += "CASE";
        std::size_t i = 0;
        if (e.hasOperand) {
            out += " ";
            emitExpr(*e.args[0], out);
            i = 1;
        }
        std::size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
        for (; i < pairsEnd; i += 2) {
            out += " WHEN ";
            emitExpr(*e.args[i], out);
            out += " THEN ";
            emitExpr(*e.args[i + 1], out);
        }
        if (e.hasElse) {
            out += " ELSE ";
            emitExpr(*e.args.back(), out);
        }
        out += " END";
        return;
    }
    case Kind::Row:
        out += "(";
        emitList(e.args, 0, out);
        out += ")";
        return;
    }
}

void SqliteEmitter::emitWindow(const bound::Window& w, std::string& out) {
    out += " OVER (";
    if (!w.partitionBy.empty()) {
        out += "PARTITION BY ";
        emitList(w.partitionBy, 0, out);
    }
    emitOrder(w.orderBy, out);
    if (!w.frameUnit.empty()) {
        auto bound = [&](ast::FrameBound::Kind kind, const bound::ExprPtr& offset) {
            switch (kind) {
            case ast::FrameBound::Kind::UnboundedPreceding: out += "UNBOUNDED PRECEDING"; break;
            case ast::FrameBound::Kind::UnboundedFollowing: out += "UNBOUNDED FOLLOWING"; break;
            case ast::FrameBound::Kind::CurrentRow: out += "CURRENT ROW"; break;
            case ast::FrameBound::Kind::Preceding:
            case ast::FrameBound::Kind::Following:
                emitExpr(*offset, out);
                out += kind == ast::FrameBound::Kind::Preceding ? " PRECEDING" : " FOLLOWING";
                break;
            }
        };
        out += " " + w.frameUnit + " BETWEEN ";
        bound(w.startKind, w.startOffset);
        out += " AND ";
        bound(w.endKind, w.endOffset);
    }
    out += ")";
}

} // namespace engine::sql
