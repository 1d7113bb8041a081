// Line and position of a server's error offset in statement text with any line ends and non-ASCII text.
#include "access/ErrorLocation.h"

#include <QString>

#include <gtest/gtest.h>

using namespace dbaccess;

TEST(ErrorLocation, MapsOffsetsToLineAndPositionForEveryLineEnd) {
    const struct {
        const char* text;
        int offset;
        int line;
        int position;
    } cases[] = {
        {"select * fromm dual", 9, 1, 10},
        {"select * fromm dual", 0, 1, 1},
        {"a\nbb\nccc", 6, 3, 2},
        {"a\r\nbb\r\nccc", 8, 3, 2},
        {"a\rbb\rccc", 6, 3, 2},
        {"a\n\nb", 3, 3, 1},
        {"abc", 3, 1, 4},            // at the end of the text
        {"abc", 99, 1, 4},           // past the end: clamped
        {"x", -1, 0, 0},             // no place named
    };
    for (const auto& c : cases) {
        const ErrorLocation where = locateOffset(QByteArray(c.text), c.offset);
        EXPECT_EQ(where.line, c.line) << c.text << " @" << c.offset;
        EXPECT_EQ(where.position, c.position) << c.text << " @" << c.offset;
    }
}

TEST(ErrorLocation, CountsMultiByteCharactersOnce) {
    const QByteArray text = QStringLiteral("select 'čšž' fromm dual").toUtf8();
    const int offset = text.indexOf("fromm");
    EXPECT_EQ(locateOffset(text, offset).position, 14);
}
