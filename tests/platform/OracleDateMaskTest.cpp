// Tests of the conversion of Oracle date masks to the program's date patterns.
#include "platform/DateTimeFormat.h"
#include "platform/OracleDateMask.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using platform::OracleDateMask;

TEST(OracleDateMask, ConvertsElementsOracleAndProgramShare) {
    struct Case {
        const char* mask;
        const char* pattern;
    };
    // FM switches padding off for the elements after it, and a second FM switches it back on
    // ("FMDD.FMMM" gives "d.mm"). HH24 and MI become hh and nn, RR years become yy or yyyy, and
    // MON, MONTH, DY and DAY become names. The case of AM or p.m. is kept, quoted text stays, and
    // FX is dropped.
    const Case cases[] = {
        {"DD.MM.YYYY", "dd.mm.yyyy"},
        {"dd.mm.yyyy", "dd.mm.yyyy"},
        {"DD.MM.YYYY HH24:MI:SS", "dd.mm.yyyy hh:nn:ss"},
        {"DD-MON-RR", "dd-mmm-yy"},
        {"DD MONTH RRRR", "dd mmmm yyyy"},
        {"DY, DAY", "ddd, dddd"},
        {"FMDD.MM.YYYY", "d.m.yyyy"},
        {"FMDD.FMMM.YYYY", "d.mm.yyyy"},
        {"HH:MI AM", "hh:nn AM/PM"},
        {"hh12:mi p.m.", "hh:nn am/pm"},
        {"YYYY/MM/DD", "yyyy/mm/dd"},
        {"DD \"of\" MONTH", "dd \"of\" mmmm"},
        {"FXDD.MM.YY", "dd.mm.yy"},
    };
    for (const Case& c : cases) {
        const auto conversion = OracleDateMask::convert(c.mask);
        // On failure the refusal text is printed to show why the mask was refused.
        EXPECT_TRUE(conversion.ok()) << c.mask << ": " << conversion.refusal.toStdString();
        EXPECT_EQ(conversion.pattern, QString(c.pattern)) << c.mask;
    }
}

TEST(OracleDateMask, RefusesWhatThePatternCannotShow) {
    // The refused masks are those with no matching token: day of year, weekday number, Julian day,
    // quarter, week, seconds of day, a three-digit year, the era, an unclosed quote and an unknown
    // letter. HH without AM is refused too, while "HH:MI AM" is accepted.
    const char* masks[] = {"DDD", "D", "J", "Q", "WW", "SSSSS", "DD.MM.YYYY HH:MI", "YYY", "DD.MM.YYYY BC",
                           "DD \"open", "X"};
    for (const char* mask : masks) {
        const auto conversion = OracleDateMask::convert(mask);
        EXPECT_FALSE(conversion.ok()) << mask;
        EXPECT_FALSE(conversion.refusal.isEmpty()) << mask;
    }
}

TEST(OracleDateMask, ConvertedPatternShowsWhatOracleShows) {
    const platform::DateTimeFormat f;
    // The day, month, hour, minute and second are all below ten, so any padding difference between
    // the two formats shows.
    const QDateTime value(QDate(2011, 1, 5), QTime(7, 3, 9));
    struct Case {
        const char* mask;
        const char* oracle; // TO_CHAR(value, mask) on an English-language Oracle server
    };
    const Case cases[] = {
        {"DD.MM.YYYY HH24:MI:SS", "05.01.2011 07:03:09"},
        {"FMDD.MM.YYYY", "5.1.2011"},
        {"YYYY/MM/DD HH:MI AM", "2011/01/05 07:03 AM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.format(OracleDateMask::convert(c.mask).pattern, value), QString(c.oracle)) << c.mask;
}
