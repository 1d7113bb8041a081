// NUMTODSINTERVAL, NUMTOYMINTERVAL, TO_DSINTERVAL and TO_YMINTERVAL: an interval is kept as a NUMBER of days (DAY TO SECOND)
// or of months (YEAR TO MONTH), as PL/SQL keeps interval variables, so that date arithmetic
// with the result works; EXTRACT takes such an interval apart. TO_TIMESTAMP_TZ is known, so that code using it compiles, but a value
// with a time zone is not kept: a call names the missing feature.
#include "engine/builtins/SqlFunctionFamilies.h"

#include "engine/OraError.h"
#include <cctype>
#include <cmath>

#include <string>

namespace engine::builtins {

namespace {

std::string unitOf(SqlFunctionCall& call) {
    std::string unit = call.text(1);
    unit.erase(0, unit.find_first_not_of(' '));
    unit.erase(unit.find_last_not_of(' ') + 1);
    for (auto& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return unit;
}

Value daysInterval(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const std::string unit = unitOf(call);
    const double n = call.real(0);
    if (unit == "DAY") return call.number(0);
    if (unit == "HOUR") return Value::real(n / 24);
    if (unit == "MINUTE") return Value::real(n / 1440);
    if (unit == "SECOND") return Value::real(n / 86400);
    throw oraError(1760, "illegal argument for function");
}

Value monthsInterval(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const std::string unit = unitOf(call);
    if (unit == "MONTH") return call.number(0);
    if (unit == "YEAR") return Value::real(call.real(0) * 12);
    throw oraError(1760, "illegal argument for function");
}

// EXTRACT(field FROM interval): YEAR and MONTH of a number of months, the others of a number of
// days; each part keeps the interval's sign, and SECOND its fraction.
Value extractFromInterval(SqlFunctionCall& call) {
    if (call.isNull(1)) return Value::null();
    const std::string field = call.text(0);
    const double n = call.real(1);
    const double whole = std::trunc(n), fraction = n - whole;
    if (field == "YEAR") return Value::integer(static_cast<std::int64_t>(std::trunc(n / 12)));
    if (field == "MONTH") return Value::integer(static_cast<std::int64_t>(whole) % 12);
    if (field == "DAY") return Value::integer(static_cast<std::int64_t>(whole));
    // the day's fraction in seconds, rounded to the microsecond against binary noise
    const double seconds = std::round(fraction * 86400.0 * 1e6) / 1e6;
    if (field == "HOUR") return Value::integer(static_cast<std::int64_t>(std::trunc(seconds / 3600)));
    if (field == "MINUTE") return Value::integer(static_cast<std::int64_t>(std::trunc(std::fmod(seconds, 3600) / 60)));
    return Value::real(std::fmod(seconds, 60));
}

// TO_DSINTERVAL and TO_YMINTERVAL read the SQL form ("[+|-]days hh:mi:ss[.f]", "[+|-]years-months")
// and the ISO 8601 one ("[-]P[nY][nM][nD][T[nH][nM][n[.f]S]]"); anything else is ORA-01867.
struct IntervalText {
    bool negative = false;
    double years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
};

[[noreturn]] void invalidInterval() { throw oraError(1867, "the interval is invalid"); }

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Digits (and, where allowed, one fraction) from `i` on.
double numberAt(const std::string& text, std::size_t& i, bool fraction) {
    const std::size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (fraction && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    }
    if (i == from || text.substr(from, i - from) == ".") invalidInterval();
    // Oracle's precisions end at nine digits before the point and nine after it.
    if (i - from > 19) throw oraError(1873, "the leading precision of the interval is too small");
    return std::stod(text.substr(from, i - from));
}

IntervalText isoInterval(const std::string& text, std::size_t i, bool negative) {
    IntervalText out;
    out.negative = negative;
    bool time = false, any = false;
    while (i < text.size()) {
        if (text[i] == 'T' && !time) {
            time = true;
            ++i;
            continue;
        }
        const double n = numberAt(text, i, time);
        if (i >= text.size()) invalidInterval();
        const char unit = text[i++];
        if (!time && unit == 'Y') out.years = n;
        else if (!time && unit == 'M') out.months = n;
        else if (!time && unit == 'D') out.days = n;
        else if (time && unit == 'H') out.hours = n;
        else if (time && unit == 'M') out.minutes = n;
        else if (time && unit == 'S') out.seconds = n;
        else invalidInterval();
        any = true;
    }
    if (!any) invalidInterval();
    return out;
}

IntervalText readInterval(const std::string& raw, bool dayToSecond) {
    const std::string text = trimmed(raw);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i < text.size() && text[i] == 'P') return isoInterval(text, i + 1, negative);
    IntervalText out;
    out.negative = negative;
    if (dayToSecond) {
        out.days = numberAt(text, i, false);
        if (i >= text.size() || text[i++] != ' ') invalidInterval();
        out.hours = numberAt(text, i, false);
        if (i >= text.size() || text[i++] != ':') invalidInterval();
        out.minutes = numberAt(text, i, false);
        if (i >= text.size() || text[i++] != ':') invalidInterval();
        out.seconds = numberAt(text, i, true);
        if (out.hours > 23) throw oraError(1850, "hour must be between 0 and 23");
        if (out.minutes > 59) throw oraError(1851, "minutes must be between 0 and 59");
        if (out.seconds >= 60) throw oraError(1852, "seconds must be between 0 and 59");
    } else {
        out.years = numberAt(text, i, false);
        if (i >= text.size() || text[i++] != '-') invalidInterval();
        out.months = numberAt(text, i, false);
        if (out.months > 11) throw oraError(1843, "not a valid month");
    }
    if (i != text.size()) invalidInterval();
    return out;
}

Value dayToSecondOf(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const IntervalText t = readInterval(call.text(0), true);
    const double seconds = ((t.days * 24 + t.hours) * 60 + t.minutes) * 60 + t.seconds;
    return Value::real((t.negative ? -seconds : seconds) / 86400);
}

Value yearToMonthOf(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const IntervalText t = readInterval(call.text(0), false);
    const auto months = static_cast<std::int64_t>(t.years * 12 + t.months);
    return Value::integer(t.negative ? -months : months);
}

Value timestampWithTimeZone(SqlFunctionCall&) { throw unimplemented("TIMESTAMP WITH TIME ZONE"); }

const SqlFunctionSpec kSpecs[] = {
    {"ORA_TO_TIMESTAMP_TZ", 1, 3, true, timestampWithTimeZone},
    {"ORA_EXTRACT_INTERVAL", 2, 2, true, extractFromInterval},
    {"ORA_NUMTODSINTERVAL", 2, 2, true, daysInterval},
    {"ORA_NUMTOYMINTERVAL", 2, 2, true, monthsInterval},
    {"ORA_TO_DSINTERVAL", 1, 2, true, dayToSecondOf},
    {"ORA_TO_YMINTERVAL", 1, 1, true, yearToMonthOf},
};

} // namespace

std::span<const SqlFunctionSpec> intervalNumberFunctionSpecs() { return kSpecs; }

} // namespace engine::builtins
