// The compare of structure dumps: which sections and lines count as different, the cap of 500, and the difference file.
#include "../platform/QtPrinters.h"
#include "maintenance/StructureComparer.h"

#include <gtest/gtest.h>

using maintenance::StructureComparer;
using maintenance::tipError;

namespace {

StructureComparer comparer() {
    // The two texts are the ones the comparer uses for a missing object and for unequal bodies.
    // The expectations below are written against them.
    return StructureComparer({QStringLiteral("DOES NOT EXISTS"), QStringLiteral("NOT EQUAL")});
}

// A dump of the given sections ("###TYPE#NAME#" and its body lines), ended as the package ends it.
QString dump(const QList<QStringList>& sections, const QString& lineBreak = QStringLiteral("\r\n")) {
    // Each section's lines come in order, followed by the end marker. Then the whole is joined and
    // given a final break. For example, dump({{"###TABLE#T#", "ID NUMBER"}}) gives
    // "###TABLE#T#\r\nID NUMBER\r\n###END##\r\n".
    QStringList lines;
    for (const QStringList& section : sections)
        lines << section;
    lines << QStringLiteral("###END##");
    return lines.join(lineBreak) + lineBreak;
}

std::vector<tipError> differences(const QString& reference, const QString& current) {
    // Only the list is returned, and the tooMany flag is dropped, which the tests below never come
    // near.
    return comparer().compare(reference, current).differences;
}

// what labels the case. reference and current are the body lines under a TABLE T header. An empty
// expected means no difference at all.
struct BodyCase {
    const char* what;
    QStringList reference;
    QStringList current;
    QString expected;
};

class TableBodies : public ::testing::TestWithParam<BodyCase> {};

TEST_P(TableBodies, GiveTheExpectedDifference) {
    const BodyCase& c = GetParam();
    QStringList reference{QStringLiteral("###TABLE#T#")};
    reference << c.reference;
    QStringList current{QStringLiteral("###TABLE#T#")};
    current << c.current;
    const auto found = differences(dump({reference}), dump({current}));
    if (c.expected.isEmpty()) {
        // The streamed text is only built when the expectation fails, which is exactly when found
        // has a front element.
        EXPECT_TRUE(found.empty()) << c.what << ": " << found.front().napaka.toStdString();
        return;
    }
    // All of one table's findings go into a single entry, joined by CRLF, as the prefix case
    // shows.
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_EQ(found[0].tip, QStringLiteral("TABLE"));
    EXPECT_EQ(found[0].ime, QStringLiteral("T"));
    EXPECT_EQ(found[0].napaka, c.expected) << c.what;
}

// A missing line is reported by its first word, and a changed one as reference, arrow, current. A
// key's index ignores uniqueness while other indexes do not. SYS_C names are skipped. Constraint
// and index lines get CNS: and IDX: prefixes.
INSTANTIATE_TEST_SUITE_P(
    Lines, TableBodies,
    ::testing::Values(
        BodyCase{"a missing column: its first word, a blank, a blank and the text",
                 {"ID NUMBER", "NOTE VARCHAR2(40)"}, {"ID NUMBER"}, "NOTE  DOES NOT EXISTS"},
        BodyCase{"a changed column: reference line, arrow, current line",
                 {"ID NUMBER", "NOTE VARCHAR2(40)"}, {"ID NUMBER", "NOTE VARCHAR2(80) NOT NULL"},
                 "NOTE VARCHAR2(40)  -->  NOTE VARCHAR2(80) NOT NULL"},
        BodyCase{"a column only the current table has", {"ID NUMBER"}, {"ID NUMBER", "EXTRA DATE"}, ""},
        BodyCase{"each current line answers one reference line", {"ID NUMBER", "ID NUMBER"}, {"ID NUMBER"},
                 "ID  DOES NOT EXISTS"},
        BodyCase{"a column whose name ends another's is not found inside it", {"ID NUMBER", "PARENT_ID NUMBER"},
                 {"PARENT_ID NUMBER"}, "ID  DOES NOT EXISTS"},
        BodyCase{"a key's index, unique or not", {"ID NUMBER", "#IND", "PK_T ID UNIQUE"}, {"ID NUMBER", "#IND", "PK_T ID"},
                 ""},
        BodyCase{"a key's index the other way round", {"#IND", "PK_T ID"}, {"#IND", "PK_T ID UNIQUE"}, ""},
        BodyCase{"another index that lost its uniqueness", {"#IND", "IX_T NAME UNIQUE"}, {"#IND", "IX_T NAME"},
                 "IDX:IX_T NAME UNIQUE  -->  IX_T NAME"},
        BodyCase{"system-named objects are passed over", {"ID NUMBER", "#CON", "SYS_C0001 CHECK (ID)"},
                 {"ID NUMBER", "#CON", "SYS_C0042 CHECK (ID)"}, ""},
        BodyCase{"constraint and index lines carry their prefix",
                 {"ID NUMBER", "#CON", "FK_T FOREIGN KEY (P) REFERENCES PK_P", "#IND", "IX_T NAME"},
                 {"ID NUMBER", "#CON", "#IND"},
                 "CNS:FK_T  DOES NOT EXISTS\r\nIDX:IX_T  DOES NOT EXISTS"},
        BodyCase{"leading blanks do not count", {"  ID NUMBER"}, {"ID NUMBER"}, ""}));

TEST(StructureComparer, SectionMissingFromTheCurrentDumpDoesNotExist) {
    // A section absent from the current dump gives an entry typed and named from its header, whose
    // text is just the not-exists message.
    const auto found = differences(dump({{"###TABLE#A#", "ID NUMBER"}, {"###PROCEDURE#P#", "PROCEDURE P IS"}}),
                                   dump({{"###TABLE#A#", "ID NUMBER"}}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].tip, QStringLiteral("PROCEDURE"));
    EXPECT_EQ(found[0].ime, QStringLiteral("P"));
    EXPECT_EQ(found[0].napaka, QStringLiteral("DOES NOT EXISTS"));
}

TEST(StructureComparer, SectionsOfOneNameAndAnotherTypeAreApart) {
    // Sections are matched by type and name together, not by order, so a package and its body of
    // one name are kept apart.
    const auto found = differences(dump({{"###PACKAGE#K#", "PACKAGE K IS"}, {"###PACKAGE BODY#K#", "PACKAGE BODY K IS"}}),
                                   dump({{"###PACKAGE BODY#K#", "PACKAGE BODY K IS"}, {"###PACKAGE#K#", "PACKAGE K IS"}}));
    EXPECT_TRUE(found.empty());
}

TEST(StructureComparer, IndexBodiesShowReferenceArrowCurrent) {
    // An index body is compared as a whole line, and shown as reference, arrow, current.
    const auto found = differences(dump({{"###INDEX#IX#", "ON T (A) NONUNIQUE"}}), dump({{"###INDEX#IX#", "ON T (A,B) UNIQUE"}}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].napaka, QStringLiteral("ON T (A) NONUNIQUE  -->  ON T (A,B) UNIQUE"));
}

TEST(StructureComparer, OtherBodiesDifferByTheirLengths) {
    // The bodies count without their leading blanks and line breaks, their final line break included.
    const QString reference = QString(810, u'x');
    const QString current = QString(788, u'y');
    const auto found = differences(dump({{"###PROCEDURE#P#", "  " + reference}}), dump({{"###PROCEDURE#P#", current}}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].napaka, QStringLiteral("NOT EQUAL 812  790"));
}

TEST(StructureComparer, ReferenceWithCarriageReturnsOnlyIsSplitThere) {
    // The reference uses bare CR breaks while the current uses CRLF. The same content compares
    // equal, and a dropped column is still found.
    const QString reference = dump({{"###TABLE#T#", "ID NUMBER", "NOTE VARCHAR2(40)"}, {"###PROCEDURE#P#", "BEGIN", "END;"}},
                                   QStringLiteral("\r"));
    EXPECT_TRUE(differences(reference, dump({{"###TABLE#T#", "ID NUMBER", "NOTE VARCHAR2(40)"},
                                             {"###PROCEDURE#P#", "BEGIN", "END;"}}))
                    .empty());
    const auto found = differences(reference, dump({{"###TABLE#T#", "ID NUMBER"}, {"###PROCEDURE#P#", "BEGIN", "END;"}}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].napaka, QStringLiteral("NOTE  DOES NOT EXISTS"));
}

TEST(StructureComparer, KeepsFiveHundredDifferencesAndSaysThereWereMore) {
    QList<QStringList> sections;
    // Zero-padded names run from P000 to P500. Against an empty current dump, all 501 are missing,
    // so the list stops at 500 with P499 last and flags that there were more.
    for (int i = 0; i < 501; ++i)
        sections.append(QStringList{QStringLiteral("###PROCEDURE#P%1#").arg(i, 3, 10, QChar(u'0')), QStringLiteral("NULL;")});
    auto c = comparer();
    const StructureComparer::Result result = c.compare(dump(sections), dump({}));
    EXPECT_TRUE(result.tooMany);
    ASSERT_EQ(result.differences.size(), 500u);
    EXPECT_EQ(result.differences.back().ime, QStringLiteral("P499"));

    sections.removeLast();
    // With exactly 500 missing, the list is full but tooMany stays false.
    const StructureComparer::Result exactly = c.compare(dump(sections), dump({}));
    EXPECT_FALSE(exactly.tooMany);
    EXPECT_EQ(exactly.differences.size(), 500u);
}

TEST(StructureComparer, IdenticalDumpsGiveNoDifference) {
    const QString text = dump({{"###TABLE#T#", "ID NUMBER", "#CON", "#IND"}, {"###SEQUENCE#S#", "MINVALUE 1"}});
    EXPECT_TRUE(differences(text, text).empty());
}

TEST(StructureComparer, GridShowsTheFirstLineOfALongerText) {
    // Text with a line break is shown as its first line plus " .....". A single line is shown
    // unchanged.
    EXPECT_EQ(StructureComparer::shortText(QStringLiteral("A\r\nB")), QStringLiteral("A ....."));
    EXPECT_EQ(StructureComparer::shortText(QStringLiteral("A")), QStringLiteral("A"));
}

TEST(StructureComparer, DifferenceFileHasTheHeaderThenEachEntryIndented) {
    const QStringList lines = StructureComparer::buildDifferenceFile(
        {QStringLiteral("HEADER"), QString()},
        {{QStringLiteral("TABLE"), QStringLiteral("T"), QStringLiteral("A  DOES NOT EXISTS\r\nB X  -->  B Y")},
         {QStringLiteral("PROCEDURE"), QStringLiteral("P"), QStringLiteral("NOT EQUAL 10  12")}});
    // The header lines come through as given. Each entry becomes "TIP IME" plus two blanks,
    // followed by each CRLF-separated line of its text indented by six blanks.
    EXPECT_EQ(lines, (QStringList{"HEADER", "", "TABLE T  ", "      A  DOES NOT EXISTS", "      B X  -->  B Y",
                                  "PROCEDURE P  ", "      NOT EQUAL 10  12"}));
}

} // namespace
