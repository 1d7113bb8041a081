// Tests of the worksheet's text rules: statement preparation and kind, the error pane, the elapsed time, the probe query, the source-string conversion.
#include "sqltools/CompileErrorQuery.h"
#include "sqltools/ElapsedTime.h"
#include "sqltools/ErrorPane.h"
#include "sqltools/PreparedStatement.h"
#include "sqltools/SourceString.h"

#include <gtest/gtest.h>

using namespace sqltools;

namespace {

struct PrepareCase {
    const char* editor;   // lines joined by "|"
    const char* statement;
    bool query;
    int droppedLines;
};

QString editorOf(const char* lines) {
    return StatementPreparation::editorText(QString::fromUtf8(lines).split(u'|'));
}

TEST(StatementPreparation, DropsLeadingBlanksAndCommentLinesAndTellsTheKind) {
    const PrepareCase cases[] = {
        {"", "", false, 1},
        {"   |  ", "", false, 2},
        {"-- only a comment|--another", "", false, 2},
        {"-- leading comment|select * from dual", "select * from dual\r\n", true, 1},
        {"  |   select 1 from dual -- kept", "select 1 from dual -- kept\r\n", true, 1},
        {"\tselect * from dual", "\tselect * from dual\r\n", true, 0},   // a tab stays in the text
        {"Select * from dual", "Select * from dual\r\n", true, 0},
        {"update t set a=1|where b=2", "update t set a=1\r\nwhere b=2\r\n", false, 0},
        {"(select 1 from dual)", "(select 1 from dual)\r\n", true, 0},
        {"with q as (select 1 a from dual)|select * from q", "with q as (select 1 a from dual)\r\nselect * from q\r\n", true, 0},
        {"/* why */ select 1 from dual", "/* why */ select 1 from dual\r\n", true, 0},
        {"selection_log_purge", "selection_log_purge\r\n", false, 0},
        {"select 1 from dual;", "select 1 from dual", true, 0},
        {"select 1 from dual ; -- the end|", "select 1 from dual", true, 0},
        {"begin null; end;", "begin null; end;\r\n", false, 0},
    };
    for (const PrepareCase& c : cases) {
        const PreparedStatement s = StatementPreparation::prepare(editorOf(c.editor));
        EXPECT_EQ(s.text, QString::fromUtf8(c.statement)) << c.editor;
        EXPECT_EQ(s.isQuery(), c.query) << c.editor;
        EXPECT_EQ(s.droppedLines, c.droppedLines) << c.editor;
    }
    const PreparedStatement update = StatementPreparation::prepare(editorOf("UPDATE t set a=1"));
    EXPECT_TRUE(update.lUpdate);
    EXPECT_FALSE(update.lSelect);
    EXPECT_TRUE(StatementPreparation::prepare(editorOf("insert into t values (1)")).lInsert);
    EXPECT_TRUE(StatementPreparation::prepare(editorOf("delete t")).lDelete);
    EXPECT_EQ(StatementPreparation::prepare(editorOf("  select 1 from dual")).droppedColumns, 2);
}

TEST(StatementPreparation, NothingOfALongTextIsCut) {
    const QString body = QStringLiteral("select '") + QString(300000, u'x') + QStringLiteral("' from dual");
    const PreparedStatement s = StatementPreparation::prepare(editorOf("-- a comment") + body);
    EXPECT_EQ(s.text, body);
}

TEST(StatementPreparation, DescListsTheColumnsOfATable) {
    struct DescCase {
        const char* editor;
        const char* owner;
        const char* table;
    } cases[] = {
        {"DESC t", "", "T"},
        {"desc plom.t", "PLOM", "T"},
        {"Desc   emp|more", "", "EMP"},
        {"DESCRIBE t", "", "IBE T"},   // the name is read from the sixth character on
    };
    for (const DescCase& c : cases) {
        const PreparedStatement s = StatementPreparation::prepare(editorOf(c.editor));
        EXPECT_TRUE(s.desc) << c.editor;
        EXPECT_TRUE(s.isQuery()) << c.editor;
        EXPECT_EQ(s.descOwner, QString::fromUtf8(c.owner)) << c.editor;
        EXPECT_EQ(s.descTable, QString::fromUtf8(c.table)) << c.editor;
        EXPECT_TRUE(s.text.contains(QStringLiteral("from all_tab_columns"))) << c.editor;
        EXPECT_EQ(s.text.contains(QStringLiteral(":owner")), *c.owner != 0) << c.editor;
    }
}

struct PaneCase {
    const char* line;
    int position;
    int blanks;
    int stars;
};

TEST(ErrorPane, MarksTheFailingTokenUnderItsLine) {
    const PaneCase cases[] = {
        {"select * fromm dual", 10, 9, 5},
        {"select x from abcdefghijklmnopqrstuvwxy", 15, 14, 19},   // a token of 25 characters
        {"select x from abc", 15, 14, 3},
        {"select x", 30, 29, 1},                                   // past the end of the line
        {"select (x) from dual", 8, 7, 1},                         // on a delimiter
    };
    for (const PaneCase& c : cases) {
        const QStringList pane = ErrorPane::text({QStringLiteral("-- first"), QString::fromUtf8(c.line)},
                                                 {2, c.position}, QStringLiteral("ORA-00923: FROM keyword not found"));
        ASSERT_EQ(pane.size(), 5) << c.line;
        EXPECT_EQ(pane[1], QString::fromUtf8(c.line));
        EXPECT_EQ(pane[2], QString(c.blanks, u' ') + QString(c.stars, u'*')) << c.line;
        EXPECT_EQ(pane[3], QString());
        EXPECT_EQ(pane[4], "ORA-00923: FROM keyword not found");
    }
}

TEST(ErrorPane, PlacesTheMarksUnderTheStatementsOwnLine) {
    const PreparedStatement s = StatementPreparation::prepare(
        StatementPreparation::editorText({QStringLiteral("-- comment"), QString(), QStringLiteral("  select * fromm dual")}));
    const ErrorPane::Place place = ErrorPane::editorPlace(s, 1, 10);
    EXPECT_EQ(place.line, 3);
    EXPECT_EQ(place.position, 12);
    EXPECT_EQ(ErrorPane::editorPlace(s, 2, 4).position, 4) << "later lines keep their position";
    EXPECT_EQ(ErrorPane::editorPlace(s, 0, 0).line, 0);
}

TEST(ErrorPane, WithoutAPlaceShowsTheMessageLineByLine) {
    EXPECT_EQ(ErrorPane::text({QStringLiteral("begin x; end;")}, {0, 0}, QStringLiteral("ORA-06550: one\nPLS-00201: two\n")),
              (QStringList{"ORA-06550: one", "PLS-00201: two", ""}));
}

TEST(ElapsedTime, ReadsAsSecondsWithMillisecondsAndShowsMinutesAndHoursOnlyWhenThereAre) {
    struct Case {
        qint64 ms;
        bool final;
        const char* text;
    } cases[] = {
        {2, true, "0.002 s"},
        {3'117, true, "3.117 s"},
        {7'000, false, "7 s"},
        {59'999, true, "59.999 s"},
        {62'345, true, "1:02.345"},
        {62'345, false, "1:02"},
        {3'723'045, true, "1:02:03.045"},
        {90'061'000, false, "25:01:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElapsedTime::text(c.ms, c.final), QString::fromUtf8(c.text)) << c.ms;
}

TEST(CompileErrorQuery, OldServersReadTheOldColumnNames) {
    for (const char* version : {"", "7", "6"}) {
        const QStringList q = buildCompileErrorQuery(QString::fromUtf8(version));
        ASSERT_EQ(q.size(), 7);
        EXPECT_EQ(q[0], "select  o.name object, e.line line,e.position position,e.text text") << version;
        EXPECT_EQ(q[3], " and  o.type in (4,7,8,9,11,12)") << version;
    }
    for (const char* version : {"8", "19", "10"}) {
        const QStringList q = buildCompileErrorQuery(QString::fromUtf8(version));
        EXPECT_EQ(q[0], "select  o.name object, e.line line,e.position# position,e.text text") << version;
        EXPECT_EQ(q[3], " and  o.type# in (4,7,8,9,11,12)") << version;
        EXPECT_EQ(q[5], " and o.mtime >= :trenCas");
    }
}

TEST(SourceString, TurnsQuotedPiecesBackIntoLines) {
    EXPECT_EQ(SourceString::toStatement(QStringLiteral("'select *'#$D#$A'from dual'#$D#$A'where 1=1'")),
              (QStringList{"select *", "from dual", "where 1=1"}));
    EXPECT_EQ(SourceString::toStatement(QStringLiteral("'select *'#$D#$A+\r\n  'from t'#$A'order by 1'  ")),
              (QStringList{"select *", "from t", "order by 1"}));
    EXPECT_FALSE(SourceString::toStatement(QStringLiteral("select * from dual")).has_value());
    EXPECT_FALSE(SourceString::toStatement(QStringLiteral("'a'#$A'b'")).has_value()) << "only #$D#$A marks a program string";
    const QString longPiece(30000, u'x');
    EXPECT_EQ(SourceString::toStatement(u'\'' + longPiece + QStringLiteral("'#$D#$A'end'"))->first(), longPiece);
}

} // namespace
