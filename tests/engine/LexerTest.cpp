// The tokenizer: token kinds, positions and the errors of malformed text.
#include "engine/OraError.h"
#include "engine/sql/Lexer.h"

#include <gtest/gtest.h>

using namespace engine::sql;

// Fifteen tokens including End: the line comment and the hint comment produce none, a doubled
// quote becomes one quote, and a bind is upper-cased without its colon.
TEST(Lexer, SplitsStatementIntoTokensWithPositions) {
    auto t = Lexer::tokenize("select a||'x''y', :Bind1 from\r\n  t@link -- c\n/*+ hint */ where b<=1.5e2");
    ASSERT_EQ(t.size(), 15u);
    EXPECT_TRUE(t[0].isWord("SELECT"));
    EXPECT_TRUE(t[2].isOperator("||"));
    EXPECT_EQ(t[3].kind, TokenKind::String);
    EXPECT_EQ(t[3].text, "x'y");
    EXPECT_EQ(t[5].kind, TokenKind::Bind);
    EXPECT_EQ(t[5].text, "BIND1");
    // "\r\n" counts as one line break, and columns start at 1, so t after two spaces is at column
    // 3.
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

// Offsets are 0-based positions where the bad piece starts, such as the quote at 7 in "select
// 'abc".
TEST(Lexer, MalformedTextFailsWithOffset) {
    struct Case { const char* text; int code; int offset; };
    for (Case c : {Case{"select 'abc", 1756, 7}, Case{"select \"abc", 1740, 7}, Case{"select a ` b", 911, 9},
                   Case{"select 1 from dual /* open", 1742, 19}, Case{"select /*/ 1 from dual", 1742, 7}}) {
        try {
            Lexer::tokenize(c.text);
            ADD_FAILURE() << c.text;
        } catch (const engine::OraError& e) {
            EXPECT_EQ(e.code(), c.code) << c.text;
            EXPECT_EQ(e.offset(), c.offset) << c.text;
        }
    }
}

// A NUL is text like any other: kept inside a literal, refused elsewhere, and never the end.
TEST(Lexer, NulIsACharacterNotTheEnd) {
    using namespace std::string_literals;
    // The s suffix makes a std::string, so the embedded NUL is part of the text rather than its
    // end.
    auto t = Lexer::tokenize("select 'a\0b' from dual"s);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1].text, "a\0b"s);
    EXPECT_TRUE(t[3].isWord("DUAL"));
    try {
        Lexer::tokenize("select 1\0 from dual"s);
        ADD_FAILURE() << "a NUL outside a literal was accepted";
    } catch (const engine::OraError& e) {
        EXPECT_EQ(e.code(), 911);
        // Offset 8 is the NUL itself, right after "select 1".
        EXPECT_EQ(e.offset(), 8);
    }
}
