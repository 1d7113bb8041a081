// Oracle's date functions: TRUNC and ROUND of dates, ADD_MONTHS, MONTHS_BETWEEN, LAST_DAY.
#include "engine/OraError.h"
#include "engine/builtins/DateTime.h"
#include "engine/builtins/DateTruncation.h"
#include "engine/builtins/DecimalNumber.h"
#include "engine/builtins/OracleDateFormat.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/SqlFunctionFamilies.h"

#include <algorithm>

namespace engine::builtins {

namespace {

DateUnit unitArgument(SqlFunctionCall& call) {
    return call.has(1) ? dateUnitOf(call.text(1)) : DateUnit::Day;
}

Value truncDate(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const double date = call.date(0);
    return Value::date(truncateDate(date, unitArgument(call)));
}

Value roundDateFunction(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const double date = call.date(0);
    return Value::date(roundDate(date, unitArgument(call)));
}

bool isLastDayOfMonth(const CivilDateTime& date) {
    return date.day == daysInMonth(date.year, date.month);
}

// The last day of a month stays the last day, and a day the target month lacks
// becomes its last day (31 January + 1 month = 28 or 29 February).
Value addMonths(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    CivilDateTime date = fromJulianDay(call.date(0));
    const std::int64_t months = call.integer(1);
    const std::int64_t index = static_cast<std::int64_t>(date.year) * 12 + (date.month - 1) + months;
    if (index < 12 || index >= 10000 * 12) throw oraError(1841);
    const bool wasLastDay = isLastDayOfMonth(date);
    date.year = static_cast<int>(index / 12);
    date.month = static_cast<int>(index % 12) + 1;
    const int lastDay = daysInMonth(date.year, date.month);
    date.day = wasLastDay ? lastDay : std::min(date.day, lastDay);
    return Value::date(toJulianDay(date));
}

// Whole months when the days of month match or both are last days; otherwise the
// difference in days and time counts in months of 31 days.
Value monthsBetween(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const CivilDateTime a = fromJulianDay(call.date(0));
    const CivilDateTime b = fromJulianDay(call.date(1));
    const int months = (a.year - b.year) * 12 + (a.month - b.month);
    if (a.day == b.day || (isLastDayOfMonth(a) && isLastDayOfMonth(b))) return Value::integer(months);
    const double days = (a.day - b.day) + (secondsOfDay(a) - secondsOfDay(b)) / 86400.0;
    return storedNumber(DecimalNumber::fromDouble(months + days / 31));
}

Value lastDay(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    CivilDateTime date = fromJulianDay(call.date(0));
    date.day = daysInMonth(date.year, date.month);
    return Value::date(toJulianDay(date));
}

// Not deterministic: a text argument is read with the session's NLS_DATE_FORMAT.
// NEXT_DAY(d, 'MONDAY'): the first such weekday after d, at d's time of day; the name may be
// abbreviated to its first three letters.
Value nextDay(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const double date = call.date(0);
    std::string name = call.text(1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    int wanted = 0;
    for (int d = 1; d <= 7 && !wanted; ++d) {
        std::string full = dayName(d);
        if (name == full || (name.size() >= 3 && full.rfind(name, 0) == 0)) wanted = d;
    }
    if (!wanted) throw oraError(1846, "not a valid day of the week");
    int today = isoDayOfWeek(fromJulianDay(date));
    int ahead = (wanted - today + 7) % 7;
    return Value::date(date + (ahead == 0 ? 7 : ahead));
}

// EXTRACT(field FROM d), the field as the compiler passes it (YEAR, MONTH, DAY, HOUR, ...).
Value extractField(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const std::string field = call.text(0);
    CivilDateTime d = fromJulianDay(call.date(1));
    if (field == "YEAR") return Value::integer(d.year);
    if (field == "MONTH") return Value::integer(d.month);
    if (field == "DAY") return Value::integer(d.day);
    if (field == "HOUR") return Value::integer(d.hour);
    if (field == "MINUTE") return Value::integer(d.minute);
    if (field == "SECOND") return Value::integer(d.second);
    throw oraError(30076, "invalid extract field for extract source");
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_NEXT_DAY", 2, 2, false, nextDay},
    {"ORA_EXTRACT", 2, 2, false, extractField},
    {"ORA_TRUNC_DATE", 1, 2, false, truncDate},
    {"ORA_ROUND_DATE", 1, 2, false, roundDateFunction},
    {"ORA_ADD_MONTHS", 2, 2, false, addMonths},
    {"ORA_MONTHS_BETWEEN", 2, 2, false, monthsBetween},
    {"ORA_LAST_DAY", 1, 1, false, lastDay},
};

} // namespace

std::span<const SqlFunctionSpec> dateFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins
