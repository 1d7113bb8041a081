// Tests of the program's date format: showing dates with the class library's tokens and reading them back.
#include "platform/DateTimeFormat.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using platform::DateTimeFormat;

namespace {

// kAfternoon has a day, minute, second and millisecond below ten (4, 7, 9, 45), so padded and
// unpadded tokens give different text, and hour 15 shows the 12-hour forms as 3.
const QDateTime kAfternoon(QDate(2020, 12, 4), QTime(15, 7, 9, 45));
// kMorning is at 00:30, so 12-hour tokens must show hour 0 as 12 ("12 AM").
const QDateTime kMorning(QDate(2021, 3, 14), QTime(0, 30, 0));
// kToday is the reference date for parse. As the expected values below show, a text with no year
// takes the year from it ("3.4" reads as 3 April 2026), and a text with no date becomes 1 January
// of that year.
const QDate kToday(2026, 6, 1);

} // namespace

TEST(DateTimeFormat, FormatsEveryToken) {
    const DateTimeFormat f;
    struct Case {
        const char* pattern;
        QDateTime value;
        const char* text;
    };
    // After "h" or "hh", "mm" means minutes ("hh:mm" gives "15:07"); elsewhere it means the month.
    // Text in single or double quotes is copied without its quotes. The case of "am/pm" and "a/p"
    // is kept in the output, and "ampm" gives "AM" here.
    const Case cases[] = {
        {"dd.mm.yyyy", kAfternoon, "04.12.2020"},
        {"d.m.yy", kAfternoon, "4.12.20"},
        {"DD.MM.YYYY", kAfternoon, "04.12.2020"},
        {"ddd dddd", kAfternoon, "Fri Friday"},
        {"mmm mmmm", kAfternoon, "Dec December"},
        {"hh:nn:ss.zzz", kAfternoon, "15:07:09.045"},
        {"h:n:s", kAfternoon, "15:7:9"},
        {"hh:mm", kAfternoon, "15:07"},
        {"h:mm am/pm", kAfternoon, "3:07 pm"},
        {"hh AM/PM", kMorning, "12 AM"},
        {"h a/p", kAfternoon, "3 p"},
        {"h ampm", kMorning, "12 AM"},
        {"yyyy/mm/dd", kAfternoon, "2020/12/04"},
        {"'Date:' dd \"at\" hh", kAfternoon, "Date: 04 at 15"},
        {"yyyymmdd", kMorning, "20210314"},
    };
    // One test covers many rows, so the pattern is streamed to name the row that failed.
    for (const Case& c : cases)
        EXPECT_EQ(f.format(c.pattern, c.value), QString::fromUtf8(c.text)) << c.pattern;
}

TEST(DateTimeFormat, SeparatorTokensUseTheSetSeparators) {
    DateTimeFormat f;
    // The first argument replaces each "/" and the second replaces each ":", as "dd/mm/yyyy hh:nn"
    // becoming "04.12.2020 15-07" shows.
    f.setSeparators(u'.', u'-');
    EXPECT_EQ(f.format("dd/mm/yyyy hh:nn", kAfternoon), "04.12.2020 15-07");
}

TEST(DateTimeFormat, DateTimeShowsTimeOnlyWhenNotMidnight) {
    // The date and time patterns given here are joined with a space by formatDateTime. The time is
    // dropped at exact midnight, token "c" gives the same joined form, and "ddddd" gives the date
    // pattern alone.
    const DateTimeFormat f("dd.mm.yyyy", "hh:nn:ss");
    EXPECT_EQ(f.formatDateTime(kAfternoon), "04.12.2020 15:07:09");
    EXPECT_EQ(f.formatDateTime(QDateTime(QDate(2011, 1, 1), QTime(0, 0))), "01.01.2011");
    EXPECT_EQ(f.formatDate(QDate(2011, 1, 1)), "01.01.2011");
    EXPECT_EQ(f.format("c", kAfternoon), "04.12.2020 15:07:09");
    EXPECT_EQ(f.format("ddddd", kAfternoon), "04.12.2020");
}

TEST(DateTimeFormat, ReadsTextWrittenInPattern) {
    const DateTimeFormat f;
    struct Case {
        const char* pattern;
        const char* text;
        QDateTime value;
    };
    // Reading accepts one-digit fields and spaces around them. Two-digit years split between 75
    // (2075) and 76 (1976). A missing time means midnight, and month names and am/pm match
    // regardless of case, with "12 am" read as hour 0.
    const Case cases[] = {
        {"dd.mm.yyyy", "04.12.2020", QDateTime(QDate(2020, 12, 4), QTime(0, 0))},
        {"dd.mm.yyyy", "1.1.2011", QDateTime(QDate(2011, 1, 1), QTime(0, 0))},
        {"dd.mm.yyyy", " 1. 1. 2011 ", QDateTime(QDate(2011, 1, 1), QTime(0, 0))},
        {"dd.mm.yy", "1.1.75", QDateTime(QDate(2075, 1, 1), QTime(0, 0))},
        {"dd.mm.yy", "1.1.76", QDateTime(QDate(1976, 1, 1), QTime(0, 0))},
        {"dd.mm.yyyy", "3.4", QDateTime(QDate(2026, 4, 3), QTime(0, 0))},
        {"dd.mm.yyyy hh:nn:ss", "04.12.2020 15:07:09", QDateTime(QDate(2020, 12, 4), QTime(15, 7, 9))},
        {"dd.mm.yyyy hh:nn:ss", "04.12.2020", QDateTime(QDate(2020, 12, 4), QTime(0, 0))},
        {"dd-mmm-yyyy", "04-dec-2020", QDateTime(QDate(2020, 12, 4), QTime(0, 0))},
        {"dd mmmm yyyy", "4 December 2020", QDateTime(QDate(2020, 12, 4), QTime(0, 0))},
        {"h:nn am/pm", "3:07 PM", QDateTime(QDate(2026, 1, 1), QTime(15, 7))},
        {"h:nn am/pm", "12:30 am", QDateTime(QDate(2026, 1, 1), QTime(0, 30))},
        {"yyyymmdd", "20210314", QDateTime(QDate(2021, 3, 14), QTime(0, 0))},
    };
    for (const Case& c : cases) {
        const auto value = f.parse(c.pattern, c.text, kToday);
        // ASSERT ends the test at the first refused row, so *value below is never taken from an
        // empty optional.
        ASSERT_TRUE(value.has_value()) << c.pattern << " / " << c.text;
        EXPECT_EQ(*value, c.value) << c.pattern << " / " << c.text;
    }
}

TEST(DateTimeFormat, RefusesTextThatIsNoDate) {
    const DateTimeFormat f;
    // Each text breaks one rule: empty, not a number, day 32, 29 February in a year that is not a
    // leap year, month 13, extra trailing text, the wrong separator, hour 25 and minute 61.
    const char* texts[] = {"", "abc", "32.1.2020", "29.2.2021", "1.13.2020", "1.1.2020x", "1-1-2020",
                           "1.1.2020 25:00:00", "1.1.2020 10:61"};
    for (const char* text : texts)
        EXPECT_FALSE(f.parse("dd.mm.yyyy hh:nn:ss", text, kToday).has_value()) << text;
}

TEST(DateTimeFormat, ShownValueReadsBack) {
    const DateTimeFormat f("dd.mm.yyyy", "hh:nn:ss");
    const QDateTime value(QDate(1999, 2, 28), QTime(23, 59, 58));
    // The value has seconds and a late time on 28 February, so the round trip checks that every
    // field written by formatDateTime is read back by parseDateTime.
    EXPECT_EQ(f.parseDateTime(f.formatDateTime(value), kToday), value);
    EXPECT_EQ(f.parseDate(f.formatDate(value.date()), kToday), value.date());
}
