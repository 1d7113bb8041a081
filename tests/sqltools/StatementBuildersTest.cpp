// Tests of the statement texts the worksheet's builders write: the call block and the select statement.
#include "../platform/QtPrinters.h"
#include "sqltools/CallBlockBuilder.h"
#include "sqltools/SelectBuilder.h"

#include <gtest/gtest.h>

using sqltools::CallArgument;
using sqltools::CallBlockBuilder;
using sqltools::SelectBuilder;
using sqltools::SelectColumn;

namespace {

TEST(CallBlockBuilder, AProcedureWithAnOutArgumentDeclaresItAndPassesBothByName) {
    const QString block = CallBlockBuilder::build(
        QStringLiteral("plom.P"),
        {{QStringLiteral("A"), QStringLiteral("number"), QStringLiteral("IN"), QStringLiteral("5")},
         {QStringLiteral("B"), QStringLiteral("varchar2"), QStringLiteral("OUT"), QString()}},
        true, u'\r');
    // The trailing u'\r' is the line break written between lines. The OUT argument B gets a local
    // VARCHAR2(200) declared with an empty start value, and each argument is passed by name, with
    // B passed through that local.
    EXPECT_EQ(block, QStringLiteral("-- plom.P\rDECLARE \r  B VARCHAR2(200):='' ;\rbegin \r  plom.P(\r        A=> 5,\r"
                                    "        B=> B);\rend;"));
}

TEST(CallBlockBuilder, DeclarationsAndValuesByType) {
    // One row of the table below: the argument, the declaration line expected for it, and the text
    // it is passed as in the call.
    struct Case {
        CallArgument argument;
        QString declared;   // empty: not declared
        QString passed;
    };
    // IN arguments are written inline as literals, with a quote doubled (O'B becomes 'O''B'), an
    // empty number as NULL and a date through to_date with DD.MM.YYYY. OUT, IN OUT and IN/OUT
    // arguments are declared and passed by their own name, a number starting at 0 and a date at
    // NULL.
    const QList<Case> cases{
        {{"S", "varchar2", "IN", "O'B"}, "", "S=> 'O''B'"},
        {{"C", "char", "IN OUT", "x'y"}, "  C CHAR :='x''y';", "C=> C"},
        {{"N", "number", "IN", ""}, "", "N=> NULL"},
        {{"N", "number", "OUT", ""}, "  N NUMBER :=0;", "N=> N"},
        {{"D", "date", "IN", "01.02.2020"}, "", "D=> to_date('01.02.2020','DD.MM.YYYY')"},
        {{"D", "date", "OUT", ""}, "  D DATE :=NULL;", "D=> D"},
        {{"D", "date", "IN/OUT", "01.02.2020"}, "  D DATE :=to_date('01.02.2020','DD.MM.YYYY');", "D=> D"},
    };
    for (const Case& c : cases) {
        const QStringList lines = CallBlockBuilder::build(QStringLiteral("u.x"), {c.argument}, true).split(u'\n');
        // Every case runs inside one test, so the trace names the argument that failed.
        SCOPED_TRACE((c.argument.name + u' ' + c.argument.dataType + u' ' + c.argument.inOut).toStdString());
        if (c.declared.isEmpty()) {
            EXPECT_FALSE(lines.contains(QStringLiteral("DECLARE ")));
        } else {
            ASSERT_GE(lines.size(), 3);
            EXPECT_EQ(lines[1], "DECLARE ");
            EXPECT_EQ(lines[2], c.declared);
        }
        // The only argument is also the last, so its text is indented by eight spaces and closes
        // the call with ");".
        EXPECT_TRUE(lines.contains(QString(8, u' ') + c.passed + QStringLiteral(");"))) << lines.join(u'|').toStdString();
    }
}

// A first argument with an empty name stands for a function's result. A number result is wrapped
// in to_char inside dbms_output.put_line, while a varchar2 result is printed as it is.
TEST(CallBlockBuilder, AFunctionIsPrintedAndANonCharResultGoesThroughToChar) {
    const CallArgument numberResult{QString(), QStringLiteral("number"), QStringLiteral("OUT"), QString()};
    const CallArgument textResult{QString(), QStringLiteral("varchar2"), QStringLiteral("OUT"), QString()};
    const CallArgument x{QStringLiteral("X"), QStringLiteral("number"), QStringLiteral("IN"), QStringLiteral("4")};
    EXPECT_EQ(CallBlockBuilder::build(QStringLiteral("u.f"), {numberResult, x}, true),
              "-- u.f\nbegin \n  dbms_output.put_line( to_char(u.f(\n        X=> 4  )));\nend;");
    EXPECT_EQ(CallBlockBuilder::build(QStringLiteral("u.f"), {textResult}, true),
              "-- u.f\nbegin \n  dbms_output.put_line( u.f(  ));\nend;");
    // Without arguments shown the call is a procedure's, with an empty list.
    EXPECT_EQ(CallBlockBuilder::build(QStringLiteral("u.p"), {}, false), "-- u.p\nbegin \n  u.p();\nend;");
}

// A leading operator is kept and a plain text is compared with '='. A text holding '%' uses like.
// Character types quote the text and double its quotes, NUMBER writes it unquoted, and DATE
// compares the column through to_char with DD.MM.YYYY.
TEST(SelectBuilder, FilterConditionsByTypeAndOperator) {
    const QStringList filters{">5", "=X", "ABC", "%A", "O'B%"};
    const QList<QPair<QString, QStringList>> expected{
        {"VARCHAR2", {"C>5", "C=X", "C='ABC'", "C like '%A'", "C like 'O''B%'"}},
        {"CHAR", {"C>5", "C=X", "C='ABC'", "C like '%A'", "C like 'O''B%'"}},
        {"NUMBER", {"C>5", "C=X", "C=ABC", "C like %A", "C like O'B%"}},
        {"DATE",
         {"to_char(C,'DD.MM.YYYY')'>5'", "to_char(C,'DD.MM.YYYY')'=X'", "to_char(C,'DD.MM.YYYY')='ABC'",
          "to_char(C,'DD.MM.YYYY') like '%A'", "to_char(C,'DD.MM.YYYY') like 'O''B%'"}},
    };
    for (const auto& [type, conditions] : expected)
        for (int i = 0; i < filters.size(); ++i)
            EXPECT_EQ(SelectBuilder::condition({QStringLiteral("C"), type, filters[i], false}), conditions[i])
                << type.toStdString() << ' ' << filters[i].toStdString();
}

// Live mode (true) puts the alias xxx in front of the lowercased names and adds rowid. With
// nothing ticked the list is xxx.* or *. Filters come from every column, ticked or not, and an
// empty filter adds no condition.
TEST(SelectBuilder, LiveOrNotWithOrWithoutTickedColumns) {
    const QList<SelectColumn> ticked{{"ID", "NUMBER", "", true}, {"NAME", "VARCHAR2", "%AB%", true},
                                     {"BORN", "DATE", "", false}};
    // Only shown is cleared, so NAME's filter still reaches the where line.
    QList<SelectColumn> none = ticked;
    for (SelectColumn& column : none)
        column.shown = false;
    EXPECT_EQ(SelectBuilder::build("OWNER", "T", ticked, true),
              QStringList({"select ", "xxx.id,xxx.name,rowid", " from OWNER.T xxx", "where NAME like '%AB%'"}));
    EXPECT_EQ(SelectBuilder::build("OWNER", "T", ticked, false),
              QStringList({"select ", "id,name", " from OWNER.T", "where NAME like '%AB%'"}));
    EXPECT_EQ(SelectBuilder::build("OWNER", "T", none, true),
              QStringList({"select ", "xxx.*,rowid", " from OWNER.T xxx", "where NAME like '%AB%'"}));
    none[1].filter.clear();
    // With no filter left the statement has no where line at all, only three entries.
    EXPECT_EQ(SelectBuilder::build("OWNER", "T", none, false), QStringList({"select ", "*", " from OWNER.T"}));
    const QList<SelectColumn> twoFilters{{"A", "NUMBER", ">1", false}, {"B", "NUMBER", "2", false}};
    // Several conditions are joined with " and " in column order.
    EXPECT_EQ(SelectBuilder::build("O", "T", twoFilters, false).last(), "where A>1 and B=2");
}

// Names that are not plain upper-case words are double-quoted and keep their case. Plain names are
// lowercased in the column list but stay upper-case in the where line.
TEST(SelectBuilder, NamesThatNeedQuotesAreQuoted) {
    const QList<SelectColumn> columns{{"Mixed Col", "VARCHAR2", "A", true}, {"PLAIN", "NUMBER", ">1", true}};
    EXPECT_EQ(SelectBuilder::build("PLOM", "Zz mixed", columns, false),
              QStringList({"select ", "\"Mixed Col\",plain", " from PLOM.\"Zz mixed\"",
                           "where \"Mixed Col\"='A' and PLAIN>1"}));
    // The embedded double quote is doubled, so the whole name stays one quoted identifier.
    EXPECT_EQ(SelectBuilder::build("PLOM", "T\"; drop table x --", {}, false).at(2),
              " from PLOM.\"T\"\"; drop table x --\"");
}

// Three hundred ticked columns with no filters, so the statement has no where line.
TEST(SelectBuilder, ManyColumnsWrapAtNinetyCharactersWithNoneLost) {
    QList<SelectColumn> columns;
    QStringList names;
    for (int i = 1; i <= 300; ++i) {
        columns << SelectColumn{QStringLiteral("COLUMN_%1").arg(i), QStringLiteral("NUMBER"), QString(), true};
        names << QStringLiteral("xxx.column_%1").arg(i);
    }
    const QStringList statement = SelectBuilder::build("O", "T", columns, true);
    // Drops the leading "select " and the trailing " from" entry, leaving only the column lines.
    const QStringList lines = statement.mid(1, statement.size() - 2);
    EXPECT_GT(lines.size(), 25) << "no cap on the number of lines";
    // The last line has no next line, so it is left out of both checks.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), SelectBuilder::kLineWidth) << i;
        // section(u',', 0, 1) takes the next line's first two comma-separated fields. Adding their
        // length to this line's must go past kLineWidth.
        EXPECT_GT(lines[i].size() + lines[i + 1].section(u',', 0, 1).size(), SelectBuilder::kLineWidth)
            << "a line is only broken when the next column does not fit: " << i;
    }
    // Joining with no separator must give the full comma list, so breaks fall only between
    // existing characters and no column is dropped or repeated.
    EXPECT_EQ(lines.join(QString()), names.join(u',') + QStringLiteral(",rowid"));
}

} // namespace
