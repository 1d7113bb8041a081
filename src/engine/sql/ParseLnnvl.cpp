// LNNVL(condition): true where the condition is false or unknown. It is read as
// CASE WHEN condition THEN 0 ELSE 1 END = 1, which the later phases already know.
#include "engine/sql/Parser.h"

namespace engine::sql {

using ast::ExprKind;
using ast::ExprPtr;

ExprPtr Parser::parseLnnvl(int offset) {
    ExprPtr condition = parseCondition();
    expectOperator(")", 907);
    auto number = [offset](const char* digit) {
        auto literal = makeExpr(ExprKind::NumberLiteral, offset);
        literal->text = digit;
        return literal;
    };
    auto chosen = makeExpr(ExprKind::Case, offset);
    chosen->hasElse = true;
    chosen->args = {std::move(condition), number("0"), number("1")};
    auto test = makeExpr(ExprKind::Compare, offset);
    test->text = "=";
    test->args = {std::move(chosen), number("1")};
    return test;
}

} // namespace engine::sql
