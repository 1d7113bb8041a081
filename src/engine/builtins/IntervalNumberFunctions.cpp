// NUMTODSINTERVAL and NUMTOYMINTERVAL: an interval is kept as a NUMBER of days (DAY TO SECOND)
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

Value timestampWithTimeZone(SqlFunctionCall&) { throw unimplemented("TIMESTAMP WITH TIME ZONE"); }

const SqlFunctionSpec kSpecs[] = {
    {"ORA_TO_TIMESTAMP_TZ", 1, 3, true, timestampWithTimeZone},
    {"ORA_EXTRACT_INTERVAL", 2, 2, true, extractFromInterval},
    {"ORA_NUMTODSINTERVAL", 2, 2, true, daysInterval},
    {"ORA_NUMTOYMINTERVAL", 2, 2, true, monthsInterval},
};

} // namespace

std::span<const SqlFunctionSpec> intervalNumberFunctionSpecs() { return kSpecs; }

} // namespace engine::builtins
