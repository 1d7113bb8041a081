// The parser on its own: precedence, Oracle's special forms, and stopping where a piece ends.
#include "engine/OraError.h"
#include "engine/sql/Lexer.h"
#include "engine/sql/Parser.h"

#include <gtest/gtest.h>

using namespace engine::sql;

// Each case gets a fresh parser over its own tokens and compares the tree's printed form. The
// printing shows the grouping: "a || b + 1" becomes ((A || B) + 1), so the concatenation is
// applied before the addition. The '' case prints as NULL, and a negative argument prints as a
// unary node (-1).
TEST(Parser, BuildsConditionTreesWithOraclePrecedence) {
    struct Case { const char* text; const char* tree; };
    const Case cases[] = {
        {"a + b * c", "(A + (B * C))"},
        {"a || b + 1", "((A || B) + 1)"},
        {"not a = 1 or b = 2 and c = 3", "((NOT (A = 1)) OR ((B = 2) AND (C = 3)))"},
        {"x not between 1 and 2", "(X NOT BETWEEN 1 AND 2)"},
        {"t.col(+) = s.col", "(T.COL(+) = S.COL)"},
        {"x != '' ", "(X <> NULL)"},
        {"count(distinct a) > 0", "(COUNT(DISTINCT A) > 0)"},
        {"trim(leading '0' from x) is not null", "(TRIM_FULL('LEADING', '0', X) IS NOT NULL)"},
        {"(a, b) in (select 1, 2 from dual)", "((A, B) IN (SELECT 1, 2 FROM DUAL))"},
        {"prior id = parent_id", "(PRIOR ID = PARENT_ID)"},
        {"owner.pkg.fn(:b, -1)", "OWNER.PKG.FN(:B, (-1))"},
    };
    for (const auto& c : cases) {
        Parser parser(Lexer::tokenize(c.text));
        EXPECT_EQ(parser.parseCondition()->toString(), c.tree) << c.text;
        // After a full condition nothing may be left over. A case that parsed only a prefix passes
        // the tree check but fails here.
        EXPECT_TRUE(parser.peek().is(TokenKind::End)) << c.text;
    }
}

// An expression is parsed from the middle of a token vector. The parser must stop at the first
// token that cannot extend it and report where that token is.
TEST(Parser, ExpressionStopsAtTheFirstTokenThatCannotContinueIt) {
    // PL/SQL hands the parser its token vector and goes on where the expression ended
    auto tokens = Lexer::tokenize("x := nvl(a, 0) + 1; y := 2");
    // Parsing starts at token index 2, just past "x" and ":=", which the expected position shows
    // to be one token.
    Parser parser(tokens, 2);
    EXPECT_EQ(parser.parseExpression()->toString(), "(NVL(A, 0) + 1)");
    EXPECT_TRUE(parser.peek().isOperator(";"));
    // The expression covers tokens 2 to 9: nvl ( a , 0 ) + 1. The ";" is therefore at index 10.
    EXPECT_EQ(parser.position(), 10u);
}

// The printed query adds AS before a column alias and keeps the database link (@L) and the inline
// view alias V. It keeps UNION ALL and MINUS in their written order, with ORDER BY last.
TEST(Parser, QueryTreeKeepsSetOperationsAndClauses) {
    Parser parser(Lexer::tokenize("select a x, t.* from s.t@l, (select 1 from dual) v where a = 1 "
                                  "union all select b, c from u minus select 1, 2 from dual order by 1 desc"));
    EXPECT_EQ(parser.parseQuery()->toString(),
              "SELECT A AS X, T.* FROM S.T@L, (SELECT 1 FROM DUAL) V WHERE (A = 1) UNION ALL SELECT B, C FROM U "
              "MINUS SELECT 1, 2 FROM DUAL ORDER BY 1 DESC");
}
