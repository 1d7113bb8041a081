// Date masks without SQLite: which masks compile, and the defaults of reading a date.
#include "engine/builtins/OracleDateFormat.h"

#include "engine/OraError.h"
#include "engine/builtins/DateTime.h"

#include <gtest/gtest.h>

namespace engine::builtins {

// Every mask in the first list, including the empty one, must compile without throwing. Every mask
// in the second list must throw OraError with code 1821 and exactly the message shown. ADD_FAILURE
// is reached only when compile returned for a refused mask. Any other exception type escapes the
// catch and fails the test.
TEST(OracleDateFormat, CompilesMasksOracleAcceptsAndRefusesOthersWithOra01821) {
    for (const char* mask : {"DD.MM.YYYY", "dd.mm.yyyy hh24:mi:ss", "DD-MON-RR", "YYYY-MM-DD:HH24:MI:SS",
                             "FMDay, DD Month YYYY", "\"Time\" HH12:MI A.M.", "J SSSSS", "FXRRRR/DDD", "Y;YY;YYY", ""}) {
        EXPECT_NO_THROW(OracleDateFormat::compile(mask)) << mask;
    }
    for (const char* mask : {"DD.MM.YYYY X", "QQ", "\"open", "DD_MM", "HH25", "ZZ", "YYYY%"}) {
        try {
            OracleDateFormat::compile(mask);
            ADD_FAILURE() << mask;
        } catch (const OraError& e) {
            EXPECT_EQ(e.code(), 1821) << mask;
            EXPECT_EQ(e.message(), "ORA-01821: date format not recognized");
        }
    }
}

TEST(OracleDateFormat, ReadsTwoDigitYearsAgainstTheCurrentYear) {
    // The "now" that a short year is read against: 15 March 2026, the same instant the session
    // fixture's clock uses.
    const double in2026 = toJulianDay({2026, 3, 15, 10, 20, 30});
    const double in2077 = toJulianDay({2077, 6, 1});
    struct Case {
        const char* mask;
        const char* text;
        double now;
        int year;
    };
    // RR picks the century nearest the current year: in 2026, 49 gives 2049 and 50 gives 1950; in
    // 2077, 10 gives 2110. Four digits under RR or YY are taken as written. YY, Y and YYY fill in
    // the missing leading digits from the current year, so 99 gives 2099 and 9 gives 2029. YYYY
    // reads 11 as the year 11.
    for (auto c : {Case{"RR", "49", in2026, 2049}, Case{"RR", "50", in2026, 1950}, Case{"RR", "10", in2077, 2110},
                   Case{"RR", "77", in2077, 2077}, Case{"RR", "2001", in2077, 2001}, Case{"RRRR", "99", in2026, 1999},
                   Case{"YY", "99", in2026, 2099}, Case{"YY", "1999", in2026, 1999}, Case{"Y", "9", in2026, 2029},
                   Case{"YYY", "123", in2026, 2123}, Case{"YYYY", "11", in2026, 11}}) {
        const double parsed = OracleDateFormat::compile(c.mask).parse(c.text, c.now);
        EXPECT_EQ(fromJulianDay(parsed).year, c.year) << c.mask << " " << c.text;
    }
}

TEST(OracleDateFormat, FormatThenParseGivesTheSameDate) {
    const double now = toJulianDay({2026, 3, 15});
    const double date = toJulianDay({1999, 12, 31, 23, 59, 58});
    for (const char* mask : {"DD.MM.YYYY HH24:MI:SS", "YYYY-MM-DD:HH24:MI:SS", "FMDD.MM.YYYY HH:MI:SS PM",
                             "DY DD-MON-YYYY SSSSS", "Month DD, RRRR HH24.MI.SS", "J SSSSS", "YYYY DDD HH24 MI SS"}) {
        const auto format = OracleDateFormat::compile(mask);
        // Both sides go through fromJulianDay, so the check compares civil fields, not raw
        // doubles. 23:59:58 exercises PM, the 12-hour clock and a large seconds-of-day value.
        EXPECT_EQ(fromJulianDay(format.parse(format.format(date), now)), fromJulianDay(date)) << mask;
    }
}

TEST(OracleDateFormat, LeapDayIsCheckedAgainstTheYearRead) {
    const double now = toJulianDay({2026, 3, 15});
    const auto format = OracleDateFormat::compile("DD.MM.YYYY");
    // 2024 is a leap year, so 29 February parses; a single-digit month is accepted under MM.
    EXPECT_EQ(fromJulianDay(format.parse("29.2.2024", now)), (CivilDateTime{2024, 2, 29}));
    EXPECT_THROW(format.parse("29.2.2023", now), OraError);
    // Day-of-year 366 is refused in a common year, just as 29 February is.
    EXPECT_THROW(OracleDateFormat::compile("DDD YYYY").parse("366 2023", now), OraError);
}

} // namespace engine::builtins
