// Text dumps of bound nodes: for tests, and to compare expressions (GROUP BY matching).
#include "engine/sql/Bound.h"

namespace engine::sql::bound {

// Leaf kinds return a short form directly. Every other kind falls through to a generic form: the
// kind's name, then ":text" if there is text, then "!" when negated, " DISTINCT", "*", and finally
// its arguments in parentheses. For example, a Compare with text "=" over column T.A and literal 1
// prints "Compare:=(T.A.A, 1)" when the column's text is "T.A" and its column is "A".
std::string Expr::toString() const {
    std::string s;
    switch (kind) {
    case Kind::Literal: return text;
    case Kind::Param: return "?" + std::to_string(paramIndex);
    case Kind::Column: return text + "." + column;
    case Kind::RowNumber: return text + ".rowid";
    case Kind::Rowid: return "ROWID(" + text + ")";
    default: break;
    }
    // The array is indexed by Kind's numeric value, so it relies on listing every Kind in the
    // enum's declaration order.
    static const char* names[] = {"Literal", "Param", "Column", "RowNumber", "Rowid", "Call", "Unary", "Arithmetic",
                                  "Compare", "And", "Or", "Not", "IsNull", "Like", "Between", "InList", "InQuery",
                                  "Exists", "Subquery", "Case", "Row"};
    s = std::string(names[static_cast<int>(kind)]) + (text.empty() ? "" : ":" + text) + (negated ? "!" : "") +
        (distinct ? " DISTINCT" : "") + (star ? "*" : "") + "(";
    // A null argument slot prints "-" so that argument positions stay visible in the dump.
    for (std::size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + (args[i] ? args[i]->toString() : "-");
    // A subquery prints as its address, so two dumps match only when they hold the very same query
    // object, not merely an equal one.
    if (query) s += "<query@" + std::to_string(reinterpret_cast<std::uintptr_t>(query.get())) + ">";
    return s + ")";
}

} // namespace engine::sql::bound
