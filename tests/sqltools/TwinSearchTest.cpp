// The twin search as a table: the closer each selected opener finds, nesting and the position rules.
#include "sqltools/TwinSearch.h"

#include <gtest/gtest.h>

namespace {

using sqltools::findTwin;

TEST(TwinSearchTest, FindsTheMatchingCloser) {
    struct Case {
        const char* what;
        QStringList lines;
        int line;
        int column;   // after the selected opener
        const char* selected;
        int foundLine;   // -1: nothing found
        int foundColumn;
        int length;
    } cases[] = {
        {"BEGIN skips an inner IF and an END LOOP",
         {"BEGIN", "  IF a THEN", "    NULL;", "  END IF;", "  LOOP", "    EXIT;", "  END LOOP;", "END;"}, 0, 5, "BEGIN", 7, 0, 3},
        {"an inner BEGIN nests", {"begin", "  begin", "    null;", "  end;", "end;"}, 0, 5, " begin ", 4, 0, 3},
        {"END and a name does not close", {"BEGIN", "  NULL;", "END p;", "END;"}, 0, 5, "BEGIN", 3, 0, 3},
        {"END on the opener's own line", {"x := 1; BEGIN NULL; END;"}, 0, 13, "BEGIN", 0, 20, 3},
        {"IF after ELSE nests", {"IF a THEN", "  NULL;", "ELSE IF b THEN", "  NULL;", "END IF;", "END IF;"}, 0, 2, "if", 5, 0,
         6},
        {"an IF in the middle of a line does not nest, so its END IF is taken",
         {"IF a THEN", "  x := 1; IF b THEN NULL; END IF;", "END IF;"}, 0, 2, "IF", 1, 26, 6},
        {"LOOP", {"LOOP", "  FETCH c INTO r;", "END LOOP ;"}, 0, 4, "LOOP", 2, 0, 8},
        {"FOR closes with END LOOP", {"FOR r IN c LOOP", "  NULL;", "END LOOP;"}, 0, 3, "FOR", 2, 0, 8},
        {"a CLOSE counts only before its semicolon", {"OPEN c;", "FETCH c INTO r;", "CLOSE c;", "CLOSE ;"}, 0, 4, "OPEN", 3, 0,
         5},
        {"nested parentheses", {"f(a, (b + c),", "  g(d))"}, 0, 2, "(", 1, 6, 1},
        {"a selection that is no opener", {"BEGIN", "END;"}, 0, 3, "END", -1, 0, 0},
        {"the text ends first", {"BEGIN", "  NULL;"}, 0, 5, "BEGIN", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = findTwin(c.lines, c.line, c.column, QString::fromLatin1(c.selected));
        if (c.foundLine < 0) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->line, c.foundLine);
        EXPECT_EQ(found->column, c.foundColumn);
        EXPECT_EQ(found->length, c.length);
    }
}

} // namespace
