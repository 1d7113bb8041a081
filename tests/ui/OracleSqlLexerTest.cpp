// Tests of the editor's highlighting: keywords, strings in every quoting, comments, numbers, also across lines and after edits.
#include "ui/OracleSqlLexer.h"

#include "UiTestApplication.h"
#include "ui/CodeEditor.h"
#include "ui/OracleSqlKeywords.h"

#include <gtest/gtest.h>

using ui::CodeEditor;
using ui::OracleSqlLexer;

namespace {

// Each test has its own CodeEditor. Its styling is read back byte by byte through Scintilla
// messages.
class OracleSqlLexerTest : public ::testing::Test {
protected:
    // One application object serves the whole suite, and the editor needs it before it is built.
    static void SetUpTestSuite() { uitest::ensureApplication(); }

    // The styles of the bytes of `token` where it stands in the text the `occurrence`-th time;
    // Scintilla's positions are the bytes of the text in UTF-8. Only what is not styled yet is
    // styled now, from the line of the last edit on, as when the editor is painted.
    std::vector<int> stylesOf(const QString& token, int occurrence = 1)
    {
        // An end of -1 styles through the end of the text.
        editor.SendScintilla(CodeEditor::SCI_COLOURISE, editor.length(), -1);
        const QByteArray text = editor.text().toUtf8();
        const QByteArray wanted = token.toUtf8();
        // Starting from -1 makes the first search begin at byte 0. Each later search begins one
        // byte past the last hit. For "select" in "a -- select\nselect", occurrence 1 is at byte 5
        // and occurrence 2 is at byte 12.
        qsizetype at = -1;
        for (int i = 0; i < occurrence; ++i)
            at = text.indexOf(wanted, at + 1);
        // A missing token leaves at at -1. This check then fails, and the loop's at >= 0 guard
        // returns an empty vector instead of reading a negative position.
        EXPECT_GE(at, 0) << token.toStdString();
        std::vector<int> styles;
        for (qsizetype i = at; at >= 0 && i < at + wanted.size(); ++i)
            styles.push_back(static_cast<int>(editor.SendScintilla(CodeEditor::SCI_GETSTYLEAT, static_cast<long>(i))));
        return styles;
    }

    // The expected result has one style for every UTF-8 byte of the token, matching what stylesOf
    // returns.
    static std::vector<int> all(int style, const QString& token)
    {
        return std::vector<int>(token.toUtf8().size(), style);
    }

    CodeEditor editor;
};

// A text to style, a token in it, the 1-based occurrence of that token, and the style every byte
// of that occurrence must have.
struct StyleCase {
    // The whole text the editor is given.
    const char* text;
    // The part of text whose styles are checked.
    const char* token;
    // Which appearance of token to check, counting from 1.
    int occurrence;
    // The style expected on every byte of that appearance.
    int style;
};

TEST_F(OracleSqlLexerTest, TokensGetTheirStyles)
{
    // The cases cover keywords in any letter case, names that only contain a keyword, quotes
    // doubled inside strings, N, q and nq quoting with any delimiter, and comment markers inside
    // strings. They also cover a string still open at a line break and non-ASCII bytes, which must
    // not shift the styles after them.
    const std::vector<StyleCase> cases = {
        {"select x from dual", "select", 1, OracleSqlLexer::Keyword},
        {"SeLeCt x from dual", "SeLeCt", 1, OracleSqlLexer::Keyword},
        {"select x from dual", "dual", 1, OracleSqlLexer::Default},
        {"select v_select, select_x, x$select#1 from t1", "v_select", 1, OracleSqlLexer::Default},
        {"select v_select, select_x, x$select#1 from t1", "select_x", 1, OracleSqlLexer::Default},
        {"select v_select, select_x, x$select#1 from t1", "x$select#1", 1, OracleSqlLexer::Default},
        {"declare n number; begin null; end;", "number", 1, OracleSqlLexer::Keyword},
        {"declare n number; begin null; end;", "begin", 1, OracleSqlLexer::Keyword},
        {"exception when no_data_found then", "no_data_found", 1, OracleSqlLexer::Keyword},
        {"select 'it''s -- no' from t", "'it''s -- no'", 1, OracleSqlLexer::String},
        {"select 'it''s -- no' from t", "from", 1, OracleSqlLexer::Keyword},
        {"v := N'abc' || n'x';", "N'abc'", 1, OracleSqlLexer::String},
        {"v := N'abc' || n'x';", "||", 1, OracleSqlLexer::Operator},
        {"v := q'[don't /* ]' || 'x';", "q'[don't /* ]'", 1, OracleSqlLexer::String},
        {"v := q'[don't /* ]' || 'x';", "'x'", 1, OracleSqlLexer::String},
        {"v := Q'!a'b!' ; x", "Q'!a'b!'", 1, OracleSqlLexer::String},
        {"v := nq'{a}' ; x", "nq'{a}'", 1, OracleSqlLexer::String},
        {"a -- select\nselect", "-- select", 1, OracleSqlLexer::LineComment},
        {"a -- select\nselect", "select", 2, OracleSqlLexer::Keyword},
        {"/* select\n from */ where", "/* select\n from */", 1, OracleSqlLexer::Comment},
        {"/* select\n from */ where", "where", 1, OracleSqlLexer::Keyword},
        {"for i in 1..10 loop", "1", 1, OracleSqlLexer::Number},
        {"for i in 1..10 loop", "..", 1, OracleSqlLexer::Operator},
        {"for i in 1..10 loop", "10", 1, OracleSqlLexer::Number},
        {"x := 1.5e-3 + .5 - 7E2;", "1.5e-3", 1, OracleSqlLexer::Number},
        {"x := 1.5e-3 + .5 - 7E2;", ".5", 1, OracleSqlLexer::Number},
        {"x := 1.5e-3 + .5 - 7E2;", "7E2", 1, OracleSqlLexer::Number},
        {"select \"select\" from t", "\"select\"", 1, OracleSqlLexer::QuotedIdentifier},
        {"select a/b from t", "/", 1, OracleSqlLexer::Operator},
        {"x := 'open\nselect", "'open\nselect", 1, OracleSqlLexer::String},
        {"x := 'a'\nselect", "select", 1, OracleSqlLexer::Keyword},
        {"select 'dva \xC5\xBE' from \xC5\xBE" "aba", "'dva \xC5\xBE'", 1, OracleSqlLexer::String},
        {"select 'dva \xC5\xBE' from \xC5\xBE" "aba", "from", 1, OracleSqlLexer::Keyword},
        {"select 'dva \xC5\xBE' from \xC5\xBE" "aba", "\xC5\xBE" "aba", 1, OracleSqlLexer::Default},
    };
    // The editor is reused, so each case replaces the whole text before styling it.
    for (const StyleCase& c : cases) {
        // When a case fails, the trace names its text and token.
        SCOPED_TRACE(std::string(c.text) + " | " + c.token);
        editor.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(stylesOf(QString::fromUtf8(c.token), c.occurrence), all(c.style, QString::fromUtf8(c.token)));
    }
}

// Scintilla restyles from the line of an edit; a construct opened above must still be known there.
TEST_F(OracleSqlLexerTest, AnEditInsideAStringOrCommentThatSpansLinesKeepsItsStyle)
{
    editor.setText("v := q'[first\nselect from\nlast]';\n/* one\nselect two\n*/ where");
    // This styles the whole text first, so the edits below restyle only from their own line
    // onward.
    stylesOf("v");
    editor.replaceLine(1, "update from");
    EXPECT_EQ(stylesOf("update from"), all(OracleSqlLexer::String, "update from"));
    editor.replaceLine(4, "delete two");
    EXPECT_EQ(stylesOf("delete two"), all(OracleSqlLexer::Comment, "delete two"));
    // After the comment closes, normal styling must resume.
    EXPECT_EQ(stylesOf("where"), all(OracleSqlLexer::Keyword, "where"));

    // Opening a comment above turns the lines below into it; closing it turns them back.
    editor.setText("x\nselect 1 from dual\n");
    stylesOf("x");
    editor.replaceLine(0, "/* x");
    EXPECT_EQ(stylesOf("select"), all(OracleSqlLexer::Comment, "select"));
    editor.replaceLine(0, "x");
    EXPECT_EQ(stylesOf("select"), all(OracleSqlLexer::Keyword, "select"));
}

// The keyword list is matched exactly and in upper case only. Lowercase "select", the empty string
// and the longer "SELECTX" must all miss. So must names such as DUAL and NVL.
TEST_F(OracleSqlLexerTest, OneKeywordListServesSqlAndPlSql)
{
    for (const char* word : {"SELECT", "FROM", "WHERE", "MERGE", "ROWNUM", "CONNECT", "BEGIN", "ELSIF",
                             "LOOP", "EXCEPTION", "PRAGMA", "VARCHAR2", "PLS_INTEGER", "NO_DATA_FOUND"})
        EXPECT_TRUE(ui::isOracleSqlKeyword(word)) << word;
    for (const char* word : {"select", "DUAL", "NVL", "DBMS_OUTPUT", "", "SELECTX"})
        EXPECT_FALSE(ui::isOracleSqlKeyword(word)) << word;
}

} // namespace
