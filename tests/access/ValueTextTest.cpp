// Oracle's text form of numbers and the Julian day conversion of dates.
#include "access/JulianDay.h"
#include "access/NumberText.h"

#include <gtest/gtest.h>

using namespace dbaccess;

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
