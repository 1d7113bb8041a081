// The tokenizer: token kinds, positions and the errors of malformed text.
#include "engine/OraError.h"
#include "engine/sql/Lexer.h"

#include <gtest/gtest.h>

using namespace engine::sql;

TEST(Lexer, SplitsStatementIntoTokensWithPositions) {
    auto t = Lexer::tokenize("select a||'x''y', :Bind1 from\r\n  t@link -- c\n/*+ hint */ where b<=1.5e2");
    ASSERT_EQ(t.size(), 15u);
    EXPECT_TRUE(t[0].isWord("SELECT"));
    EXPECT_TRUE(t[2].isOperator("||"));
    EXPECT_EQ(t[3].kind, TokenKind::String);
    EXPECT_EQ(t[3].text, "x'y");
    EXPECT_EQ(t[5].kind, TokenKind::Bind);
    EXPECT_EQ(t[5].text, "BIND1");
    EXPECT_EQ(t[7].line, 2);
    EXPECT_EQ(t[7].column, 3);
    EXPECT_TRUE(t[8].isOperator("@"));
    EXPECT_TRUE(t[10].isWord("WHERE"));
    EXPECT_TRUE(t[12].isOperator("<="));
    EXPECT_EQ(t[13].text, "1.5e2");
    EXPECT_EQ(t.back().kind, TokenKind::End);
}

TEST(Lexer, LoneCarriageReturnEndsALine) {
    auto t = Lexer::tokenize("a\rb\r\nc\nd");
    EXPECT_EQ(t[1].line, 2);
    EXPECT_EQ(t[2].line, 3);
    EXPECT_EQ(t[3].line, 4);
}

TEST(Lexer, MalformedTextFailsWithOffset) {
    struct Case { const char* text; int code; int offset; };
    for (Case c : {Case{"select 'abc", 1756, 7}, Case{"select \"abc", 1740, 7}, Case{"select a ? b", 911, 9}}) {
        try {
            Lexer::tokenize(c.text);
            ADD_FAILURE() << c.text;
        } catch (const engine::OraError& e) {
            EXPECT_EQ(e.code(), c.code) << c.text;
            EXPECT_EQ(e.offset(), c.offset) << c.text;
        }
    }
}
