// The activity log text as the viewer reads it: entries newest first, their details in text
// order, and the saved file.
#include "maintenance/OrviLogParser.h"

#include <gtest/gtest.h>

namespace maintenance {
namespace {

// The parser is given the month and year from outside because a head carries only the day, so
// "##01" with these two values becomes the date " 01.03.2024".
const QString kMonth = QStringLiteral("03");
const QString kYear = QStringLiteral("2024");

// Every test parses with the same month and year, so each expected date ends in ".03.2024".
QList<OrviLogEntry> parse(const QString& text) { return OrviLogParser::parse(text, kMonth, kYear); }

// The stray line comes before any "##" head and is dropped. The text after the action's closing
// slash ("ignored") is not kept. The entries come back in reverse text order, and the details keep
// their own order.
TEST(OrviLogParserTest, EntriesComeNewestFirstWithTheirDetailsInTextOrder) {
    const QList<OrviLogEntry> entries = parse(QStringLiteral("stray line before any head\r\n"
                                                             "##01 08:15:00/JANEZ/PRIJAVA/ignored\r\n"
                                                             "first detail\r\n"
                                                             "\r\n"
                                                             "third detail\r\n"
                                                             "##02 09:30:00/MAJA/ODJAVA/\r\n"));
    ASSERT_EQ(entries.size(), 2);
    // For "##02 09:30:00/MAJA/ODJAVA/" the date is a blank, the day, ".03.2024", two blanks and
    // then the text before the first slash. The user and the action each get two leading blanks.
    EXPECT_EQ(entries[0].date, QStringLiteral(" 02.03.2024  09:30:00"));
    EXPECT_EQ(entries[0].user, QStringLiteral("  MAJA"));
    EXPECT_EQ(entries[0].action, QStringLiteral("  ODJAVA"));
    // The newest head is the last line of the text, so nothing follows it as a detail.
    EXPECT_TRUE(entries[0].details.isEmpty());
    EXPECT_EQ(entries[1].date, QStringLiteral(" 01.03.2024  08:15:00"));
    // The empty line between the two details is kept as an empty detail and is not skipped.
    EXPECT_EQ(entries[1].details, (QStringList{QStringLiteral("first detail"), QString(), QStringLiteral("third detail")}));
    // detailText ends every detail with CRLF, the last one included, so the empty detail shows up
    // as a doubled line break.
    EXPECT_EQ(OrviLogParser::detailText(entries[1]), QStringLiteral("first detail\r\n\r\nthird detail\r\n"));
}

// A field is taken only when its closing "/" follows. Without that slash the field is just the two
// blanks. Without any slash the time part of the date is empty. "##7" keeps its one-character day
// as it stands.
TEST(OrviLogParserTest, HeadFieldsNeedTheirClosingSlash) {
    const struct {
        QString head;
        QString date;
        QString user;
        QString action;
    } cases[] = {
        {QStringLiteral("##05 10:00/ANA/SHRANI/"), QStringLiteral(" 05.03.2024  10:00"), QStringLiteral("  ANA"), QStringLiteral("  SHRANI")},
        {QStringLiteral("##05 10:00/ANA/SHRANI"), QStringLiteral(" 05.03.2024  10:00"), QStringLiteral("  ANA"), QStringLiteral("  ")},
        {QStringLiteral("##05 10:00/ANA"), QStringLiteral(" 05.03.2024  10:00"), QStringLiteral("  "), QStringLiteral("  ")},
        {QStringLiteral("##05 no slash at all"), QStringLiteral(" 05.03.2024  "), QStringLiteral("  "), QStringLiteral("  ")},
        {QStringLiteral("##7"), QStringLiteral(" 7.03.2024  "), QStringLiteral("  "), QStringLiteral("  ")},
        // The text after each "/" is cut to 200 characters before the next field is taken.
        {QStringLiteral("##05 t/") + QString(199, u'u') + QStringLiteral("/akcija/"), QStringLiteral(" 05.03.2024  t"),
         QStringLiteral("  ") + QString(199, u'u'), QStringLiteral("  ")},
    };
    for (const auto& c : cases) {
        // Each head is parsed as a text of its own, ended by a lone LF rather than CRLF.
        const QList<OrviLogEntry> entries = parse(c.head + u'\n');
        ASSERT_EQ(entries.size(), 1) << c.head.toStdString();
        EXPECT_EQ(entries[0].date, c.date) << c.head.toStdString();
        EXPECT_EQ(entries[0].user, c.user) << c.head.toStdString();
        EXPECT_EQ(entries[0].action, c.action) << c.head.toStdString();
    }
}

// Empty text and text with no head both give no entries. In "##01 a/U/A/\n\n\n" the two bare line
// breaks after the head become two empty details, and the final break starts no third one.
TEST(OrviLogParserTest, LineEndsAndEmptyLogs) {
    const struct {
        QString text;
        qsizetype entries;
        qsizetype detailsOfNewest;
    } cases[] = {
        {QString(), 0, 0},
        {QStringLiteral("only details\nno head\n"), 0, 0},
        {QStringLiteral("##01 a/U/A/\ndetail\n"), 1, 1},
        // The last line without its break is still read.
        {QStringLiteral("##01 a/U/A/\ndetail"), 1, 1},
        {QStringLiteral("##01 a/U/A/\n\n\n"), 1, 2},
    };
    for (const auto& c : cases) {
        const QList<OrviLogEntry> entries = parse(c.text);
        ASSERT_EQ(entries.size(), c.entries) << c.text.toStdString();
        // The detail count is checked only when an entry exists to hold it.
        if (c.entries > 0) EXPECT_EQ(entries[0].details.size(), c.detailsOfNewest) << c.text.toStdString();
    }
}

// The test checks that nothing caps the number of entries or of details per entry. The oldest
// entry carries 700 details, and the reverse order holds over all 2500 entries.
TEST(OrviLogParserTest, KeepsEveryEntryAndEveryDetailOfALongLog) {
    QString text;
    for (int i = 0; i < 2500; ++i) {
        // The day is padded to two digits and cycles from 01 to 28, so i=30 gives the head "##03
        // t/U30/A/".
        text += QStringLiteral("##%1 t/U%2/A/\n").arg(i % 28 + 1, 2, 10, QChar(u'0')).arg(i);
        if (i == 0)
            for (int d = 0; d < 700; ++d) text += QStringLiteral("d%1\n").arg(d);
    }
    const QList<OrviLogEntry> entries = parse(text);
    ASSERT_EQ(entries.size(), 2500);
    EXPECT_EQ(entries.first().user, QStringLiteral("  U2499"));
    EXPECT_EQ(entries.last().user, QStringLiteral("  U0"));
    ASSERT_EQ(entries.last().details.size(), 700);
    EXPECT_EQ(entries.last().details.last(), QStringLiteral("d699"));
}

TEST(OrviLogParserTest, SavedLinesCarryTitlesRowsAndNonEmptyDetails) {
    // The empty line between "x" and "y" is a detail of the first entry, but it is left out of the
    // saved lines.
    const QList<OrviLogEntry> entries = parse(QStringLiteral("##01 t1/U/A/\nx\n\ny\n##02 t2/V/B/\n"));
    // The first saved line holds the titles joined by tabs. Then come the entries newest first,
    // each with its fields joined by tabs. Each non-empty detail follows its entry as a line of
    // its own that starts with a tab.
    EXPECT_EQ(OrviLogParser::savedLines({QStringLiteral("Date"), QStringLiteral("User"), QStringLiteral("Action")}, entries),
              (QStringList{QStringLiteral("Date\tUser\tAction"), QStringLiteral(" 02.03.2024  t2\t  V\t  B"),
                           QStringLiteral(" 01.03.2024  t1\t  U\t  A"), QStringLiteral("\tx"), QStringLiteral("\ty")}));
    // With no entries, a line of two tabs still follows the titles.
    EXPECT_EQ(OrviLogParser::savedLines({QStringLiteral("Datum"), QStringLiteral("Uporabnik"), QStringLiteral("Akcija")}, {}),
              (QStringList{QStringLiteral("Datum\tUporabnik\tAkcija"), QStringLiteral("\t\t")}));
}

} // namespace
} // namespace maintenance
