// Oracle's NUMBER and DATE arithmetic over SQLite's INTEGER and REAL storage.
#include "engine/builtins/ValueArithmetic.h"

#include "engine/OraError.h"
#include "engine/builtins/DecimalNumber.h"
#include "engine/builtins/NumberText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::builtins {

namespace {

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
// NUMBER's range: beyond 9.99...E125 Oracle raises ORA-01426.
constexpr double kNumberLimit = 1e126;

double realOf(const Value& v) { return v.asReal(); }

// A double that is a whole number of 2^-k (k at most 10) with no more than 15 significant
// digits in all is written exactly by those digits: rounded to 15 of them it is unchanged, and
// needs no trip through its decimal text (the common case: sums of prices and quantities).
bool keepsItsDigits(double value) {
    double scaled = value;
    double limit = 1e15;
    for (int k = 0; k <= 10; ++k, scaled *= 2, limit /= 10)
        if (std::trunc(scaled) == scaled) return std::fabs(value) < limit;
    return false;
}

} // namespace

Value cleanNumber(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= kNumberLimit) throw oraError(1426);
    if (keepsItsDigits(value)) return storedNumber(value);
    return storedNumber(DecimalNumber::fromDouble(value));
}

Value addNumbers(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return Value();
    std::int64_t out = 0;
    if (a.isInteger() && b.isInteger() && !__builtin_add_overflow(a.asInteger(), b.asInteger(), &out))
        return Value::integer(out);
    return cleanNumber(realOf(a) + realOf(b));
}

Value subtractNumbers(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return Value();
    std::int64_t out = 0;
    if (a.isInteger() && b.isInteger() && !__builtin_sub_overflow(a.asInteger(), b.asInteger(), &out))
        return Value::integer(out);
    return cleanNumber(realOf(a) - realOf(b));
}

Value multiplyNumbers(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return Value();
    std::int64_t out = 0;
    if (a.isInteger() && b.isInteger() && !__builtin_mul_overflow(a.asInteger(), b.asInteger(), &out))
        return Value::integer(out);
    return cleanNumber(realOf(a) * realOf(b));
}

Value divideNumbers(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return Value();
    if (realOf(b) == 0) throw oraError(1476);
    if (a.isInteger() && b.isInteger()) {
        const std::int64_t x = a.asInteger();
        const std::int64_t y = b.asInteger();
        // INT64_MIN / -1 does not fit (and traps in the processor): it goes the REAL way
        if (!(x == kInt64Min && y == -1) && x % y == 0) return Value::integer(x / y);
    }
    return cleanNumber(realOf(a) / realOf(b));
}

Value negateNumber(const Value& a) {
    if (a.isNull()) return a;
    if (a.isInteger() && a.asInteger() != kInt64Min) return Value::integer(-a.asInteger());
    return cleanNumber(-realOf(a));
}

Value moduloNumbers(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) return Value();
    if (realOf(b) == 0) return a;
    if (a.isInteger() && b.isInteger()) {
        if (b.asInteger() == -1) return Value::integer(0);
        return Value::integer(a.asInteger() % b.asInteger());
    }
    const double quotient = DecimalNumber::fromDouble(realOf(a) / realOf(b)).truncatedTo(0).toDouble();
    return cleanNumber(realOf(a) - realOf(b) * quotient);
}

Value powerNumbers(const Value& base, const Value& exponent) {
    if (base.isNull() || exponent.isNull()) return Value();
    if (base.isInteger() && exponent.isInteger() && exponent.asInteger() >= 0 && exponent.asInteger() <= 64) {
        // exact while it fits, so that POWER(10, 15) stays an integer without rounding
        std::int64_t result = 1;
        bool exact = true;
        for (std::int64_t i = 0; i < exponent.asInteger() && exact; ++i)
            exact = !__builtin_mul_overflow(result, base.asInteger(), &result);
        if (exact) return Value::integer(result);
    }
    if (realOf(base) < 0 && std::trunc(realOf(exponent)) != realOf(exponent)) throw oraError(1428, numberToText(base));
    return cleanNumber(std::pow(realOf(base), realOf(exponent)));
}

Value addDays(const Value& date, const Value& days) {
    if (date.isNull() || days.isNull()) return Value();
    double seconds = std::round((realOf(date) + realOf(days)) * 86400.0);
    double result = seconds / 86400.0;
    // Julian days of 1 January -4712 and 31 December 9999
    if (result < 0 || result >= 5373484.5) throw oraError(1841);
    return Value::date(result);
}

Value daysBetween(const Value& later, const Value& earlier) {
    if (later.isNull() || earlier.isNull()) return Value();
    double seconds = std::round((realOf(later) - realOf(earlier)) * 86400.0);
    return cleanNumber(seconds / 86400.0);
}

} // namespace engine::builtins
