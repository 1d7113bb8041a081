// A virtual column read: its expression, over the other columns of the same row, stands where
// the column is named. Its place in the stored row stays NULL.
#include "engine/sql/Resolver.h"

#include "engine/sql/Lexer.h"
#include "engine/sql/Parser.h"
#include "engine/sql/TypeRules.h"

namespace engine::sql {

bound::ExprPtr Resolver::virtualColumn(const std::string& alias, const bound::Source& source, const ColumnInfo& column,
                                       int offset) {
    // The expression sees only its own row; a virtual column cannot name another (the DDL checks
    // that), so the row it is resolved over has none.
    std::vector<bound::Source> row{source};
    row[0].alias = alias;
    for (auto& c : row[0].columns) c.isVirtual = false;
    Scope scope;
    scope.sources = &row;
    scope.unqualifiedColumns = alias.empty();
    Parser parser(Lexer::tokenize(column.defaultText));
    auto e = types::convertToColumn(resolveExpr(*parser.parseExpression(), scope, Clause::SelectList), column);
    // the copy of a plain column reference is made anew: the flag must not reach a shared node
    if (e->kind == bound::Kind::Column) e = std::make_shared<bound::Expr>(*e);
    e->virtualColumn = true;
    e->offset = offset;
    e->nullable = column.nullable;
    return e;
}

} // namespace engine::sql
