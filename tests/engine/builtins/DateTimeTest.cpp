// Julian day conversion against SQLite's own julianday(), and calendar rules.
#include "engine/builtins/DateTime.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace engine::builtins {

namespace {

// Opens a throwaway in-memory SQLite database for each call and returns julianday() for the text;
// no result code is checked.
double sqliteJulianDay(const std::string& text) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("SELECT julianday('" + text + "')").c_str(), -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const double value = sqlite3_column_double(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

} // namespace

// The dates run from year 1 to year 9999; forward must agree to 1e-9 days, and converting back
// must give exactly the same civil time.
TEST(DateTime, AgreesWithSqliteJulianDayBothWays) {
    struct Case {
        const char* text;
        CivilDateTime civil;
    };
    for (auto c : {Case{"1970-01-01 00:00:00", {1970, 1, 1, 0, 0, 0}}, Case{"2000-02-29 12:00:00", {2000, 2, 29, 12, 0, 0}},
                   Case{"1899-12-31 23:59:59", {1899, 12, 31, 23, 59, 59}},
                   Case{"2026-03-15 10:20:30", {2026, 3, 15, 10, 20, 30}}, Case{"0001-01-01 00:00:00", {1, 1, 1, 0, 0, 0}},
                   Case{"9999-12-31 23:59:59", {9999, 12, 31, 23, 59, 59}}}) {
        const double expected = sqliteJulianDay(c.text);
        EXPECT_NEAR(toJulianDay(c.civil), expected, 1e-9) << c.text;
        EXPECT_EQ(fromJulianDay(expected), c.civil) << c.text;
    }
}

// Conversion back rounds to the nearest second: 0.4 s early stays at noon, 0.6 s early drops to
// 11:59:59.
TEST(DateTime, RoundsToTheNearestSecond) {
    const double noon = toJulianDay({2011, 1, 1, 12, 0, 0});
    EXPECT_EQ(fromJulianDay(noon - 0.4 / 86400), (CivilDateTime{2011, 1, 1, 12, 0, 0}));
    EXPECT_EQ(fromJulianDay(noon - 0.6 / 86400), (CivilDateTime{2011, 1, 1, 11, 59, 59}));
    // Rounding 0.7 s after the last second of 2011 carries over into the new year.
    EXPECT_EQ(fromJulianDay(toJulianDay({2011, 12, 31, 23, 59, 59}) + 0.7 / 86400), (CivilDateTime{2012, 1, 1, 0, 0, 0}));
    // Eight hours as a day fraction is not exact in binary.
    EXPECT_EQ(fromJulianDay(toJulianDay({2011, 1, 1}) + 1.0 / 3), (CivilDateTime{2011, 1, 1, 8, 0, 0}));
}

// Leap years follow the century rule, so 1900 is not one and 2000 is; the ISO weekday runs from
// Monday 1 to Sunday 7.
TEST(DateTime, KnowsLeapYearsMonthLengthsAndWeekdays) {
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_TRUE(isLeapYear(2024));
    EXPECT_EQ(daysInMonth(2023, 2), 28);
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2024, 4), 30);
    EXPECT_EQ(isoDayOfWeek({2011, 2, 7}), 1);    // a Monday
    EXPECT_EQ(isoDayOfWeek({1970, 1, 1}), 4);    // a Thursday
    EXPECT_EQ(isoDayOfWeek({1969, 12, 28}), 7);  // a Sunday before the epoch
    EXPECT_EQ(dayOfYear({2024, 12, 31}), 366);
}

} // namespace engine::builtins
