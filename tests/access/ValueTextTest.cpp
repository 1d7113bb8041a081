// Oracle's text form of numbers, the Julian day conversion of dates and dates as text.
#include "access/DateText.h"
#include "access/JulianDay.h"
#include "access/NumberText.h"

#include <gtest/gtest.h>

using namespace dbaccess;

// A leading zero before the point is dropped, -0 prints as 0, integral values print whole with no
// exponent even at 1e20, and 1/3 keeps sixteen digits; an integer QVariant formats directly and a
// null QVariant gives a null QString.
TEST(NumberText, WritesNumbersAsOracleDoes) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, ".5"}, {-0.25, "-.25"}, {2.5, "2.5"}, {10.0, "10"}, {0.0, "0"}, {-0.0, "0"},
        {1e20, "100000000000000000000"}, {0.1, ".1"}, {123.456, "123.456"}, {1.0 / 3.0, ".3333333333333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::format(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(NumberText::format(QVariant(qlonglong(-42))), QStringLiteral("-42"));
    EXPECT_EQ(NumberText::format(QVariant()), QString());
}

// Anchors: the Unix epoch is Julian day 2440587.5 and noon on 1 Jan 2000 is 2451545.0, the day
// numbers SQLite uses; the round trips, including a leap day in 1600 and the last day of 9999,
// must be exact to the second.
TEST(JulianDay, MatchesSqliteDayNumbersAndRoundTripsToTheSecond) {
    EXPECT_DOUBLE_EQ(JulianDay::fromDateTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0))), 2440587.5);
    EXPECT_DOUBLE_EQ(JulianDay::fromDateTime(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), 2451545.0);
    const QDateTime cases[] = {
        QDateTime(QDate(2011, 3, 15), QTime(13, 45, 7)),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(1600, 2, 29), QTime(0, 0, 1)),
        QDateTime(QDate(9999, 12, 31), QTime(0, 0)),
    };
    for (const QDateTime& when : cases)
        EXPECT_EQ(JulianDay::toDateTime(JulianDay::fromDateTime(when)), when) << when.toString().toStdString();
    // A value a hair short of midnight is the next day's midnight, not 24:00:00.
    EXPECT_EQ(JulianDay::toDateTime(2440588.5 - 1e-9), QDateTime(QDate(1970, 1, 2), QTime(0, 0)));
}

// DateText::format must match QDateTime::toString for every pattern and date, including empty and
// literal-only patterns, unknown letters, quoted text, a non-ASCII character, years before 1 and
// after 9999, and an invalid QDateTime.
TEST(DateText, WritesEveryFormatAsQDateTimeDoes) {
    const char* formats[] = {
        "dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy HH:mm:ss", "d.M.yy h:m:s", "yyyy-MM-dd", "MM/dd/yyyy", "dd.MM.yyyy",
        "yyyyMMddHHmmss", "", "--", "d. M. yyyy",
        // Patterns written by QDateTime: names, fractions, AM/PM, quotes, odd lengths.
        "ddd dd.MMM.yyyy", "dddd", "MMMM", "hh:mm:ss.zzz", "h:mm AP", "hh:mm ap", "'at' hh:mm", "yyy", "yyyyy",
        "hhh:mmm:sss", "dd.MM.yyyy t", "x dd", "dd.MM.yyyy \u010d",
    };
    const QDateTime dates[] = {
        QDateTime(QDate(2011, 3, 5), QTime(3, 4, 7)),       QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(2024, 2, 29), QTime(0, 0)),         QDateTime(QDate(5, 1, 9), QTime(12, 0, 1)),
        QDateTime(QDate(9999, 11, 30), QTime(13, 30, 45)),  QDateTime(QDate(-44, 3, 15), QTime(10, 0)),
        QDateTime(QDate(12345, 6, 7), QTime(8, 9, 10)),     QDateTime(),
    };
    for (const char* format : formats)
        for (const QDateTime& when : dates)
            EXPECT_EQ(DateText::format(when, QString::fromUtf8(format)).toStdString(),
                      when.toString(QString::fromUtf8(format)).toStdString())
                << format << " " << when.toString(Qt::ISODate).toStdString();
}
