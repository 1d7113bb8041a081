// Date truncation and rounding on civil fields, so that months and years keep their true lengths.
#include "engine/builtins/DateTruncation.h"

#include "engine/OraError.h"
#include "engine/builtins/DateTime.h"

#include <algorithm>
#include <cctype>

namespace engine::builtins {

namespace {

struct UnitSpelling {
    const char* format;
    DateUnit unit;
};

const UnitSpelling kUnits[] = {
    {"CC", DateUnit::Year},      {"SCC", DateUnit::Year},     {"SYYYY", DateUnit::Year},   {"YYYY", DateUnit::Year},
    {"YEAR", DateUnit::Year},    {"SYEAR", DateUnit::Year},   {"YYY", DateUnit::Year},     {"YY", DateUnit::Year},
    {"Y", DateUnit::Year},       {"RRRR", DateUnit::Year},    {"RR", DateUnit::Year},      {"Q", DateUnit::Quarter},
    {"MONTH", DateUnit::Month},  {"MON", DateUnit::Month},    {"MM", DateUnit::Month},     {"RM", DateUnit::Month},
    {"D", DateUnit::Week},       {"DY", DateUnit::Week},      {"DAY", DateUnit::Week},     {"IW", DateUnit::Week},
    {"DDD", DateUnit::Day},      {"DD", DateUnit::Day},       {"J", DateUnit::Day},        {"HH", DateUnit::Hour},
    {"HH12", DateUnit::Hour},    {"HH24", DateUnit::Hour},    {"MI", DateUnit::Minute},
};

CivilDateTime startOf(const CivilDateTime& date, DateUnit unit) {
    CivilDateTime start{date.year, date.month, date.day, 0, 0, 0};
    switch (unit) {
    case DateUnit::Year: start.month = 1; start.day = 1; break;
    case DateUnit::Quarter: start.month = (date.month - 1) / 3 * 3 + 1; start.day = 1; break;
    case DateUnit::Month: start.day = 1; break;
    case DateUnit::Week: break;   // days are subtracted on the Julian day below
    case DateUnit::Day: break;
    case DateUnit::Hour: start.hour = date.hour; break;
    case DateUnit::Minute: start.hour = date.hour; start.minute = date.minute; break;
    }
    return start;
}

CivilDateTime addMonthsToStart(CivilDateTime start, int months) {
    const int index = start.year * 12 + (start.month - 1) + months;
    start.year = index / 12;
    start.month = index % 12 + 1;
    return start;
}

} // namespace

DateUnit dateUnitOf(const std::string& format) {
    std::string upper = format;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    for (const auto& spelling : kUnits)
        if (upper == spelling.format) return spelling.unit;
    throw oraError(1821);
}

double truncateDate(double julianDay, DateUnit unit) {
    const CivilDateTime date = fromJulianDay(julianDay);
    const double start = toJulianDay(startOf(date, unit));
    if (unit == DateUnit::Week) return start - (isoDayOfWeek(date) - 1);
    return start;
}

double roundDate(double julianDay, DateUnit unit) {
    const CivilDateTime date = fromJulianDay(julianDay);
    const double exact = toJulianDay(date);
    const double start = truncateDate(julianDay, unit);
    double next = start;
    switch (unit) {
    case DateUnit::Year: next = toJulianDay(addMonthsToStart(startOf(date, unit), 12)); break;
    case DateUnit::Quarter: next = toJulianDay(addMonthsToStart(startOf(date, unit), 3)); break;
    case DateUnit::Month: next = toJulianDay(addMonthsToStart(startOf(date, unit), 1)); break;
    case DateUnit::Week: next = start + 7; break;
    case DateUnit::Day: next = start + 1; break;
    case DateUnit::Hour: next = start + 1.0 / 24; break;
    case DateUnit::Minute: next = start + 1.0 / 1440; break;
    }
    // Oracle rounds up from the middle day of a month (the 16th), of a quarter
    // (the 16th of its second month) and of a year (1 July); shorter units at their half.
    double middle = start + (next - start) / 2;
    if (unit == DateUnit::Month) middle = start + 15;
    if (unit == DateUnit::Quarter) middle = toJulianDay(addMonthsToStart(startOf(date, unit), 1)) + 15;
    if (unit == DateUnit::Year) middle = toJulianDay(addMonthsToStart(startOf(date, unit), 6));
    const double tolerance = 0.5 / 86400;
    return exact + tolerance >= middle ? next : start;
}

} // namespace engine::builtins
