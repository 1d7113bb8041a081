// Date functions through SQLite: truncation and rounding units, month arithmetic, text dates via NLS.
#include "SqlFunctionFixture.h"

#include <string>

namespace engine::builtins::testing {

// Fixture that writes each case as a date, a call and the expected text, so whole rounding and
// truncation tables read as one list.
class DateFunctions : public SqlFunctionTest {
protected:
    // `expression` applied to the date written in `date` (DD.MM.YYYY HH24:MI:SS), shown the same way.
    std::string at(const std::string& date, const std::string& call) {
        const std::string d = "ORA_TO_DATE('" + date + "','DD.MM.YYYY HH24:MI:SS')";
        std::string expression = call;
        // Only the first '@' is replaced; each call here uses it once.
        expression.replace(expression.find('@'), 1, d);
        // The result goes through the same mask as the input, so expectations are quoted text down
        // to the second.
        return show("ORA_TO_CHAR_DATE(" + expression + ",'DD.MM.YYYY HH24:MI:SS')");
    }

    struct DateCase {
        const char* date;
        const char* call;   // @ stands for the date
        const char* expected;
    };

    void expectDates(std::initializer_list<DateCase> cases) {
        for (const auto& c : cases) EXPECT_EQ(at(c.date, c.call), c.expected) << c.date << " " << c.call;
    }
};

// D, DAY and DY go back to Monday: Wednesday 18.03 and Sunday 22.03 23:59:59 both give 16.03, so
// the week runs Monday to Sunday.
TEST_F(DateFunctions, TruncCutsToTheStartOfEachUnit) {
    const char* d = "18.03.2026 10:20:30";   // a Wednesday
    expectDates({
        {d, "ORA_TRUNC_DATE(@)", "'18.03.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'DD')", "'18.03.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'MM')", "'01.03.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'mon')", "'01.03.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'MONTH')", "'01.03.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'YYYY')", "'01.01.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'YEAR')", "'01.01.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'Q')", "'01.01.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'HH24')", "'18.03.2026 10:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'HH')", "'18.03.2026 10:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'MI')", "'18.03.2026 10:20:00'"},
        {d, "ORA_TRUNC_DATE(@,'D')", "'16.03.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@,'DAY')", "'16.03.2026 00:00:00'"},
        {"16.03.2026 00:00:00", "ORA_TRUNC_DATE(@,'DY')", "'16.03.2026 00:00:00'"},
        {"22.03.2026 23:59:59", "ORA_TRUNC_DATE(@,'D')", "'16.03.2026 00:00:00'"},
        {d, "ORA_TRUNC_DATE(@ + 1) + 3.0/24", "'19.03.2026 03:00:00'"},
    });
}

// Each unit rounds up from its midpoint: a day at noon, a month on the 16th, a year on 1 July, a
// quarter on the 16th of its middle month, an hour at minute 30, a minute at second 30, a week at
// Thursday noon.
TEST_F(DateFunctions, RoundGoesUpFromTheMiddleOfEachUnit) {
    expectDates({
        {"18.03.2026 11:59:59", "ORA_ROUND_DATE(@)", "'18.03.2026 00:00:00'"},
        {"18.03.2026 12:00:00", "ORA_ROUND_DATE(@)", "'19.03.2026 00:00:00'"},
        {"15.03.2026 23:59:59", "ORA_ROUND_DATE(@,'MM')", "'01.03.2026 00:00:00'"},
        {"16.03.2026 00:00:00", "ORA_ROUND_DATE(@,'MM')", "'01.04.2026 00:00:00'"},
        {"16.12.2026 00:00:00", "ORA_ROUND_DATE(@,'MM')", "'01.01.2027 00:00:00'"},
        {"30.06.2026 23:59:59", "ORA_ROUND_DATE(@,'YYYY')", "'01.01.2026 00:00:00'"},
        {"01.07.2026 00:00:00", "ORA_ROUND_DATE(@,'YYYY')", "'01.01.2027 00:00:00'"},
        {"15.02.2026 00:00:00", "ORA_ROUND_DATE(@,'Q')", "'01.01.2026 00:00:00'"},
        {"16.02.2026 00:00:00", "ORA_ROUND_DATE(@,'Q')", "'01.04.2026 00:00:00'"},
        {"18.03.2026 10:29:59", "ORA_ROUND_DATE(@,'HH24')", "'18.03.2026 10:00:00'"},
        {"18.03.2026 10:30:00", "ORA_ROUND_DATE(@,'HH24')", "'18.03.2026 11:00:00'"},
        {"18.03.2026 10:20:30", "ORA_ROUND_DATE(@,'MI')", "'18.03.2026 10:21:00'"},
        {"19.03.2026 11:59:59", "ORA_ROUND_DATE(@,'D')", "'16.03.2026 00:00:00'"},
        {"19.03.2026 12:00:00", "ORA_ROUND_DATE(@,'D')", "'23.03.2026 00:00:00'"},
    });
}

// An unknown unit gives ORA-01821, including SS for rounding, while a NULL date or NULL unit gives
// NULL.
TEST_F(DateFunctions, TruncAndRoundRefuseUnknownUnitsAndPassNull) {
    expectAll({
        {"ORA_TRUNC_DATE(2461100.5, 'XX')", "ORA-01821"},
        {"ORA_ROUND_DATE(2461100.5, 'SS')", "ORA-01821"},
        {"ORA_TRUNC_DATE(NULL)", "NULL"},
        {"ORA_TRUNC_DATE(2461100.5, NULL)", "NULL"},
    });
}

TEST_F(DateFunctions, AddMonthsKeepsTheLastDayOfMonth) {
    expectDates({
        {"31.01.2011 00:00:00", "ORA_ADD_MONTHS(@, 1)", "'28.02.2011 00:00:00'"},
        {"31.01.2012 00:00:00", "ORA_ADD_MONTHS(@, 1)", "'29.02.2012 00:00:00'"},
        {"28.02.2011 08:30:00", "ORA_ADD_MONTHS(@, 1)", "'31.03.2011 08:30:00'"},
        {"29.02.2024 00:00:00", "ORA_ADD_MONTHS(@, 12)", "'28.02.2025 00:00:00'"},
        {"15.01.2011 10:30:00", "ORA_ADD_MONTHS(@, -2)", "'15.11.2010 10:30:00'"},
        {"15.01.2011 00:00:00", "ORA_ADD_MONTHS(@, 1.9)", "'15.02.2011 00:00:00'"},
        {"15.01.2011 00:00:00", "ORA_ADD_MONTHS(@, '24')", "'15.01.2013 00:00:00'"},
    });
    expectAll({
        {"ORA_ADD_MONTHS(NULL, 1)", "NULL"},
        {"ORA_ADD_MONTHS(2461100.5, NULL)", "NULL"},
        {"ORA_ADD_MONTHS(2461100.5, 100000)", "ORA-01841"},
    });
}

// Whole months when the days of month match or both are last days; otherwise the day difference
// over 31, so 02.02 against 01.01 is 1 + 1/31 = 1.0322580645....
TEST_F(DateFunctions, MonthsBetweenCountsWholeMonthsAndThirtyFirstsOfAMonth) {
    auto between = [this](const char* a, const char* b) {
        return show(std::string("ORA_MONTHS_BETWEEN(ORA_TO_DATE('") + a + "','DD.MM.YYYY HH24:MI'), ORA_TO_DATE('" + b +
                    "','DD.MM.YYYY HH24:MI'))");
    };
    EXPECT_EQ(between("15.03.2011", "15.01.2011"), "2");
    EXPECT_EQ(between("31.03.2011", "28.02.2011"), "1");
    EXPECT_EQ(between("30.04.2011", "31.03.2011"), "1");
    EXPECT_EQ(between("02.02.2011", "01.01.2011"), "1.03225806451613");
    EXPECT_EQ(between("01.01.2011", "02.02.2011"), "-1.03225806451613");
    // Matching days of month give a whole number, so the twelve hours are ignored here.
    EXPECT_EQ(between("01.01.2011 12:00", "01.12.2010 00:00"), "1");
    // Days differ here, so the time counts: 1 + 1.5/31 = 1.0483870967....
    EXPECT_EQ(between("02.01.2011 12:00", "01.12.2010 00:00"), "1.04838709677419");
    EXPECT_EQ(show("ORA_MONTHS_BETWEEN(NULL, 2461100.5)"), "NULL");
}

TEST_F(DateFunctions, LastDayKeepsTheTimeOfDay) {
    expectDates({
        {"15.02.2024 10:00:00", "ORA_LAST_DAY(@)", "'29.02.2024 10:00:00'"},
        {"01.12.2026 00:00:00", "ORA_LAST_DAY(@)", "'31.12.2026 00:00:00'"},
    });
}

// Text is read as a date with the session format; ISO text fails with ORA-01830 and a month name
// with ORA-01858 until host_.nlsFormat is changed.
TEST_F(DateFunctions, TextDatesAreReadWithTheSessionFormat) {
    expectAll({
        {"ORA_TO_CHAR_DATE(ORA_LAST_DAY('15.02.2011'), 'DD.MM.YYYY')", "'28.02.2011'"},
        {"ORA_TO_CHAR_DATE(ORA_TRUNC_DATE('7.5.2011', 'MM'), 'DD.MM.YYYY')", "'01.05.2011'"},
        {"ORA_MONTHS_BETWEEN('15.03.2011', '15.01.2011')", "2"},
        {"ORA_LAST_DAY('2011-02-15')", "ORA-01830"},
        {"ORA_LAST_DAY('Feb 2011')", "ORA-01858"},
    });
    host_.nlsFormat = "YYYY-MM-DD";
    EXPECT_EQ(show("ORA_TO_CHAR_DATE(ORA_LAST_DAY('2011-02-15'), 'DD.MM.YYYY')"), "'28.02.2011'");
}

} // namespace engine::builtins::testing
