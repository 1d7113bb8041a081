// The script worksheet's statement finder over LF and CR LF texts: pieces, separators, the 17-character rule.
#include "sqltools/StatementFinder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

using sqltools::StatementFinder;

namespace {

// The editor's offset text counts every line end as one '\n', whatever the file holds; the
// finder sees that text, so a CR LF file and an LF file give the same pieces.
QString offsetText(const char* text) {
    // Any "\r\n" becomes a single '\n', so the offsets in the cases, counted on LF text, fit both
    // kinds of file.
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A labelled case: the text with '\n' line ends, the caret offset, the selection range and the
// statement expected back.
struct FinderCase {
    const char* name;
    const char* text;
    int caret;
    StatementFinder::Range selection;
    const char* statement;
};

class StatementAtCaret : public ::testing::TestWithParam<FinderCase> {};

TEST_P(StatementAtCaret, RunsThePieceOrTheSelection) {
    const FinderCase& c = GetParam();
    // Each case runs once per line end. The file is rewritten with that line end and then reduced
    // to the offset text the finder sees.
    for (const char* lineEnd : {"\n", "\r\n"}) {
        QString file = QString::fromUtf8(c.text);
        file.replace(u'\n', QString::fromLatin1(lineEnd));
        const QString text = offsetText(file.toUtf8().constData());
        EXPECT_EQ(StatementFinder::currentStatement(text, c.caret, c.selection, nullptr), QString::fromUtf8(c.statement))
            << c.name << (lineEnd[0] == '\r' ? " (CR LF)" : " (LF)");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, StatementAtCaret,
    ::testing::Values(
        FinderCase{"first piece", "select 1 from dual\n/\nbegin null; end;", 0, {0, 0}, "select 1 from dual\n"},
        FinderCase{"second piece", "select 1 from dual\n/\nbegin null; end;", 24, {0, 0}, "begin null; end;"},
        FinderCase{"caret on the separator's line", "select 1 from dual\n/\nbegin null; end;", 19, {0, 0},
                   "select 1 from dual\n"},
        FinderCase{"a /* line separates", "select 1 from dual\n/* next */\nselect 2 from dual", 0, {0, 0},
                   "select 1 from dual\n"},
        FinderCase{"a / on line 1 does not", "/ select 1 from dual\nselect 2", 5, {0, 0},
                   "/ select 1 from dual\nselect 2"},
        FinderCase{"an indented / does not", "select 1\n  / 2 from dual\n/\nx", 0, {0, 0},
                   "select 1\n  / 2 from dual\n"},
        FinderCase{"leading blanks and breaks dropped", "x\n/\n\n  \tselect 3 from dual\n", 6, {0, 0},
                   "select 3 from dual\n"},
        FinderCase{"17 selected: the piece", "select 1 from dual where 1=1\n/\nx", 3, {0, 17},
                   "select 1 from dual where 1=1\n"},
        FinderCase{"18 selected: exactly those", "select 1 from dual where 1=1\n/\nx", 0, {0, 18},
                   "select 1 from dual"},
        FinderCase{"after a final / line: nothing", "select 1 from dual\n/\n", 21, {0, 0}, ""},
        FinderCase{"between two / lines: nothing", "select 1 from dual\n/\n/\nselect 2", 21, {0, 0}, ""}));

// Each +1 step moves the caret into the next piece, so two steps from 0 land in the second and
// third pieces.
TEST(StatementFinderTest, NextAndPreviousWalkThePiecesAndStopAtTheEnds) {
    const QString text = offsetText("select 1 from dual\r\n/\r\nbegin null; end;\r\n/\r\nselect 3 from dual\r\n");
    int caret = 0;
    QStringList seen;
    for (int step = 0; step < 2; ++step) {
        caret = StatementFinder::moveTarget(text, caret, +1);
        const StatementFinder::Range r = StatementFinder::statementAt(text, caret);
        seen << text.mid(r.start, r.length).trimmed();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("begin null; end;"), QStringLiteral("select 3 from dual")}));
    // Past the last piece the target leaves the text, which ends a run-all.
    EXPECT_GT(StatementFinder::moveTarget(text, caret, +1), text.size());

    // A -1 step walks back one piece from the third.
    caret = StatementFinder::moveTarget(text, caret, -1);
    StatementFinder::Range r = StatementFinder::statementAt(text, caret);
    EXPECT_EQ(text.mid(r.start, r.length).trimmed(), QStringLiteral("begin null; end;"));
    caret = StatementFinder::moveTarget(text, caret, -1);
    // Clamping at 0 keeps the lookup inside the text should the target fall before its start.
    r = StatementFinder::statementAt(text, std::max(caret, 0));
    EXPECT_EQ(text.mid(r.start, r.length).trimmed(), QStringLiteral("select 1 from dual"));
}

} // namespace
