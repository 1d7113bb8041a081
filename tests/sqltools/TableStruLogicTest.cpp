// The table structure browser's plain rules: the data query, the filter, constraint rows, saved selections and foreign-key scripts.
#include "platform/IniFile.h"
#include "sqltools/ConstraintRows.h"
#include "sqltools/DataFilter.h"
#include "sqltools/DataQueryBuilder.h"
#include "sqltools/ForeignKeyScripts.h"
#include "sqltools/SavedSelections.h"
#include "sqltools/TableStruStatements.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace sqltools;

namespace {

// Each case pairs an owner, table, optional link and ticked columns with the exact text
// DataQueryBuilder::query must return. Without a link the table gets the alias XX and ROWID is
// appended. With a link the names are read plainly through "@" plus the link in upper case
// ("orviaudt" becomes "@ORVIAUDT"), with no alias and no ROWID. An empty ticked list gives "*" in
// both forms.
TEST(DataQueryBuilderTest, QueryOfTheTickedColumns) {
    // Nine names are enough to show the wrap: the expected text puts "\r\n" after the seventh
    // column, so A to G stay on the first line and ,XX."H" starts the next.
    const QStringList nine = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    // Owner, table and link feed query(), and ticked is the column list, where an empty list means
    // all columns.
    struct Case {
        QString owner, table, link;
        QStringList ticked;
        QString expected;
    } cases[] = {
        {"PLOM", "ARTIKLI", {}, {}, "SELECT XX.*,ROWID FROM \"PLOM\".\"ARTIKLI\" XX"},
        {"PLOM", "ARTIKLI", {}, {"NAZIV", "CENA"}, "SELECT XX.\"NAZIV\" ,XX.\"CENA\" ,ROWID FROM \"PLOM\".\"ARTIKLI\" XX"},
        {"PLOM", "ARTIKLI", {}, nine,
         "SELECT XX.\"A\" ,XX.\"B\" ,XX.\"C\" ,XX.\"D\" ,XX.\"E\" ,XX.\"F\" ,XX.\"G\" \r\n,XX.\"H\" ,XX.\"I\" ,ROWID "
         "FROM \"PLOM\".\"ARTIKLI\" XX"},
        {"PLOM", "ARTIKLI", "orviaudt", {}, "SELECT * FROM \"PLOM\".\"ARTIKLI\"@ORVIAUDT"},
        {"PLOM", "ARTIKLI", "orviaudt", {"NAZIV", "CENA"}, "SELECT \"NAZIV\",\"CENA\" FROM \"PLOM\".\"ARTIKLI\"@ORVIAUDT"},
        // Names as the dictionary holds them keep their case, blanks and words.
        {"PLOM", "Zz mixed", {}, {"Col one"}, "SELECT XX.\"Col one\" ,ROWID FROM \"PLOM\".\"Zz mixed\" XX"},
        {"PLOM", "ARTIKLI DELETE STATISTICS --", {}, {}, "SELECT XX.*,ROWID FROM \"PLOM\".\"ARTIKLI DELETE STATISTICS --\" XX"},
    };
    // Streaming the expected text into the failure message tells which case failed, since every
    // case reports under one test name.
    for (const Case& c : cases)
        EXPECT_EQ(DataQueryBuilder::query(c.owner, c.table, c.link, c.ticked), c.expected) << c.expected.toStdString();
}

// setQuery returns true when it takes a new text and false for the same text again. The filter is
// a single slot after the query, so a second setFilter overwrites the first rather than adding to
// it.
TEST(DataQueryBuilderTest, TheFilterReplacesOnlyTheSecondItem) {
    DataQueryBuilder builder;
    const QStringList nine = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    EXPECT_TRUE(builder.setQuery(DataQueryBuilder::query("PLOM", "T", {}, nine)));
    builder.setFilter("WHERE A=1");
    builder.setFilter("WHERE B=2");
    // The query and the filter are joined by a newline: the nine-column query, then "\nWHERE B=2",
    // with no trace of "WHERE A=1".
    EXPECT_EQ(builder.sql(), DataQueryBuilder::query("PLOM", "T", {}, nine) + "\nWHERE B=2");
    // Setting the same query again reports no change and keeps the filter, as filterItem shows
    // next.
    EXPECT_FALSE(builder.setQuery(DataQueryBuilder::query("PLOM", "T", {}, nine)));
    EXPECT_EQ(builder.filterItem(), "WHERE B=2");
}

// Letters outside single-quoted literals are raised to upper case while literals keep their case.
// A doubled quote inside a literal, as in 'x''y', does not end it, so the "and" after it is still
// raised.
TEST(DataFilterTest, UpperCaseOutsideQuotes) {
    EXPECT_EQ(upperOutsideQuotes("where naziv='Abc'"), "WHERE NAZIV='Abc'");
    EXPECT_EQ(upperOutsideQuotes("where a='x''y' and b = 'q'"), "WHERE A='x''y' AND B = 'q'");
    // Empty input yields empty output.
    EXPECT_EQ(upperOutsideQuotes(""), "");
}

// When the offered "WHERE" is followed by a typed WHERE, the offered word and the blanks after it
// are dropped, and the typed word keeps its own case; other text passes through unchanged.
TEST(DataFilterTest, ATypedWhereAfterTheOfferedOneIsNotDoubled) {
    EXPECT_EQ(singleWhere("WHERE where kraj='Kranj'"), "where kraj='Kranj'");
    // The two blanks after the offered word go with it, while the tab after the typed word stays.
    EXPECT_EQ(singleWhere("WHERE  WHERE\tA=1"), "WHERE\tA=1");
    EXPECT_EQ(singleWhere("WHERE A=1"), "WHERE A=1");
    // Only a whole word counts, so WHEREVER does not start a second WHERE.
    EXPECT_EQ(singleWhere("WHERE WHEREVER=1"), "WHERE WHEREVER=1") << "a column named so stays";
    EXPECT_EQ(singleWhere(""), "");
}

// titleClick gets the current filter text and a clicked column title, and returns the new filter
// plus a showMemo flag. A bare "WHERE " gets " STATUS=", a filter with a condition gets "  AND
// TIP=", and one ending in AND gets only " B=". An ORDER BY gets " ,CENA", or " CENA" after a
// trailing blank.
TEST(DataFilterTest, TitleClicks) {
    // In this table showMemo is expected true only in the two cases whose filter comes back
    // unchanged: the empty filter and the one already naming CENA.
    struct Case {
        QString filter;
        QString field;
        bool showMemo;
        QString expected;
    } cases[] = {
        {"WHERE ", "STATUS", false, "WHERE  STATUS="},
        {"WHERE  STATUS='A'", "TIP", false, "WHERE  STATUS='A'  AND TIP="},
        {"WHERE ID=5", "NAZIV", false, "WHERE ID=5  AND NAZIV="},
        {"WHERE A=1 AND", "B", false, "WHERE A=1 AND  B="},
        {"ORDER BY NAZIV", "CENA", false, "ORDER BY NAZIV ,CENA"},
        {"WHERE A=1 ORDER BY ", "CENA", false, "WHERE A=1 ORDER BY  CENA"},
        {"", "CENA", true, ""},
        {"WHERE CENA=1", "CENA", true, "WHERE CENA=1"},
        // A name that only contains the clicked one is another column.
        {"WHERE SIFRA_ID=1", "ID", false, "WHERE SIFRA_ID=1  AND ID="},
    };
    // Each case checks both parts of the result, and the filter text in the message names the
    // failing case.
    for (const Case& c : cases) {
        const TitleClick click = titleClick(c.filter, c.field);
        EXPECT_EQ(click.showMemo, c.showMemo) << c.filter.toStdString();
        EXPECT_EQ(click.filter, c.expected) << c.filter.toStdString();
    }
}

// constraintRows turns one input row per constraint column into grid rows. A check shows its
// condition and "Cons.". A foreign key shows the referenced key, "  -  " and its column, with
// "Ref.". A primary key folds its columns into one comma list. A unique key keeps one row per
// column with nothing before the separator.
TEST(ConstraintRowsTest, KeysChecksAndReferences) {
    // The fields go in by position: name, type letter, referenced key, check text, status, column,
    // as the expected rows match them.
    const std::vector<ConstraintColumnRow> rows = {
        {"CK_X", "C", "", "X > 0", "ENABLED", ""},
        {"FK_X", "R", "PK_P", "", "DISABLED", "P_ID"},
        {"PK_T3", "P", "", "", "ENABLED", "A"},
        {"PK_T3", "P", "", "", "ENABLED", "B"},
        {"PK_T3", "P", "", "", "ENABLED", "C"},
        {"UK_T3", "U", "", "", "ENABLED", "N"},
        {"UK_T3", "U", "", "", "ENABLED", "A"},
    };
    // Seven input rows give five: the three PK_T3 rows become one "A,B,C" row, and the two UK_T3
    // rows stay two, in input order.
    std::vector<QStringList> expected = {
        {"CK_X", "X > 0", "Cons.", "ENABLED"},       {"FK_X", "PK_P  -  P_ID", "Ref.", "DISABLED"},
        {"PK_T3", "A,B,C", "PK", "ENABLED"},         {"UK_T3", "  -  N", "U", "ENABLED"},
        {"UK_T3", "  -  A", "U", "ENABLED"},
    };
    EXPECT_EQ(constraintRows(rows), expected);
}

// A TableStruStatements built with a link name appends "@" and the link to the dictionary views it
// reads. One built without a link has no "@" anywhere in its tables() text.
TEST(TableStruStatementsTest, TheLinkFollowsEveryDictionaryView) {
    const TableStruStatements linked("ORVIAUDT");
    // Searching with a trailing blank checks that the link is followed by a space rather than run
    // into the next word.
    for (const QString& sql : {linked.tables(), linked.columns(), linked.tableColumns("Column_id"), linked.indexes(),
                               linked.indexColumns(), linked.triggers()})
        EXPECT_TRUE(sql.contains("@ORVIAUDT ")) << sql.toStdString();
    // The constraints statement carries the link exactly twice, and the column statement carries
    // it twice with a blank after each.
    EXPECT_EQ(linked.constraints().count("@ORVIAUDT"), 2);
    EXPECT_EQ(linked.tableColumns("Column_id").count("@ORVIAUDT "), 2);
    EXPECT_FALSE(TableStruStatements().tables().contains('@'));
}

// writeSelections stores the count under S_STEVILO and each table and filter under numbered keys
// S_TABn and S_FILTn in section SELECTED, counting from 1. The entry without a table is skipped
// and the numbers close up, so RACUNI.DIRERU lands on 2 and the long name's filter on 3.
TEST(SavedSelectionsTest, WrittenInTreeOrderAndReadBack) {
    // QTemporaryDir removes its folder when it goes out of scope, so the INI file lasts only for
    // this test.
    QTemporaryDir folder;
    platform::IniFile ini(folder.filePath("MONITOR.INI"));
    // A key beyond the new count is planted first, to show that writing leaves it in place and
    // reading ignores it.
    ini.writeString("SELECTED", "S_TAB5", "OLD.PLOM");
    const std::vector<SavedSelection> saved = {
        {"ARTIKLI.PLOM", "NAZIV,CENA", "WHERE CENA>1"},
        {"", "X", "Y"},   // no table: left out
        {"RACUNI.DIRERU", "", ""},
        {"A_VERY_LONG_TABLE_NAME.AN_OWNER_NAME_LONGER_THAN_THIRTY_CHARS", "", "ORDER BY 1"},
    };
    ASSERT_TRUE(writeSelections(ini, saved));
    EXPECT_EQ(ini.readString("SELECTED", "S_STEVILO"), "3");
    EXPECT_EQ(ini.readString("SELECTED", "S_TAB2"), "RACUNI.DIRERU");
    EXPECT_EQ(ini.readString("SELECTED", "S_FILT3"), "ORDER BY 1");
    // The old fifth entry is still in the file, yet readSelections returns three entries, so it
    // reads no further than S_STEVILO says.
    EXPECT_EQ(ini.readString("SELECTED", "S_TAB5"), "OLD.PLOM");
    const auto read = readSelections(ini);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].columns, "NAZIV,CENA");
    EXPECT_EQ(read[0].filter, "WHERE CENA>1");
    // A selection name is table, dot, owner, and the owner part comes back whole even past thirty
    // characters.
    EXPECT_EQ(splitSelectionName(read[2].table).owner, "AN_OWNER_NAME_LONGER_THAN_THIRTY_CHARS");
    // Without a dot the whole text is the table and the owner is empty.
    EXPECT_EQ(splitSelectionName("NODOT").table, "NODOT");
    EXPECT_TRUE(splitSelectionName("NODOT").owner.isEmpty());
}

// The rows are the foreign-key columns that point at PLOM.PARTNERJI. With drop false the script
// disables and later enables only the enabled keys, so FK_ARTIKLI_PARTNERJI is left out. FK_T2
// appears once although it has two columns, and each statement is followed by a "/" line.
TEST(ForeignKeyScriptsTest, DisableAndEnableLeaveDisabledKeysAlone) {
    // By position: owner, table, key name, column, delete rule, status.
    const std::vector<ForeignKeyColumn> rows = {
        {"DIRERU", "RACUNI", "FK_RACUNI_PARTNERJI", "SIFRA_PARTNERJA", "SET NULL", "ENABLED"},
        {"PLOM", "ARTIKLI", "FK_ARTIKLI_PARTNERJI", "SIFRA_PARTNERJA", "NO ACTION", "DISABLED"},
        {"PLOM", "T2", "FK_T2", "A", "CASCADE", "ENABLED"},
        {"PLOM", "T2", "FK_T2", "B", "CASCADE", "ENABLED"},
    };
    // The last two arguments name the referenced owner and table, which only the rebuilt foreign
    // key clauses use.
    const ForeignKeyScript plain = foreignKeyScript(rows, false, "PLOM", "PARTNERJI");
    EXPECT_EQ(plain.off, (QStringList{R"(alter table "DIRERU"."RACUNI" disable constraint "FK_RACUNI_PARTNERJI" )", "/",
                                      R"(alter table "PLOM"."T2" disable constraint "FK_T2" )", "/"}));
    EXPECT_EQ(plain.restore, (QStringList{R"(alter table "DIRERU"."RACUNI" enable constraint "FK_RACUNI_PARTNERJI" )", "/",
                                          R"(alter table "PLOM"."T2" enable constraint "FK_T2" )", "/"}));

    const ForeignKeyScript drop = foreignKeyScript(rows, true, "PLOM", "PARTNERJI");
    // With drop true all three keys are dropped, the disabled one too, so three statements, each
    // with its "/", make six lines.
    EXPECT_EQ(drop.off.size(), 6);
    // A drop statement ends at the quoted name with no trailing blank, unlike the disable and
    // enable statements.
    EXPECT_EQ(drop.off[4], R"(alter table "PLOM"."T2" drop constraint "FK_T2")");
    // Restore adds each key back with its columns in order and the delete rule in lower case after
    // "on delete". NO ACTION adds no clause, and a key that was disabled comes back with
    // "disable".
    EXPECT_EQ(drop.restore,
              (QStringList{R"(alter table "DIRERU"."RACUNI" add constraint "FK_RACUNI_PARTNERJI" foreign key("SIFRA_PARTNERJA") )"
                           R"(references "PLOM"."PARTNERJI" on delete set null )",
                           "/",
                           R"(alter table "PLOM"."ARTIKLI" add constraint "FK_ARTIKLI_PARTNERJI" foreign key("SIFRA_PARTNERJA") )"
                           R"(references "PLOM"."PARTNERJI" disable )",
                           "/",
                           R"(alter table "PLOM"."T2" add constraint "FK_T2" foreign key("A","B") references "PLOM"."PARTNERJI" )"
                           "on delete cascade ",
                           "/"}));
}

// Names as the dictionary holds them (blanks, words, mixed case) stay one quoted name each.
TEST(ForeignKeyScriptsTest, DictionaryNamesGoInQuoted) {
    // The key name holds a semicolon, and the table and column names hold blanks and mixed case.
    const std::vector<ForeignKeyColumn> rows = {{"PLOM", "Zz mixed", "Fk x; drop", "Col one", "NO ACTION", "ENABLED"}};
    const ForeignKeyScript drop = foreignKeyScript(rows, true, "PLOM", "ARTIKLI DELETE STATISTICS --");
    // value(0) gives an empty string instead of failing if the script were empty. The expected
    // text keeps each name as one quoted identifier and, for NO ACTION, has no on delete clause.
    EXPECT_EQ(drop.restore.value(0), R"(alter table "PLOM"."Zz mixed" add constraint "Fk x; drop" foreign key("Col one") )"
                                     R"(references "PLOM"."ARTIKLI DELETE STATISTICS --" )");
}

} // namespace
