// Oracle's numeric functions on INTEGER and REAL storage, rounding in decimal as NUMBER does.
#include "engine/OraError.h"
#include "engine/builtins/DecimalNumber.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/SqlFunctionFamilies.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::builtins {

namespace {

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// A result computed in binary floating point, with the noise beyond 15 digits dropped
// (0.3 / 0.1 is 3, as in Oracle, not 2.9999999999999996).
Value cleanNumber(double value) {
    if (!std::isfinite(value)) throw oraError(1426);
    return storedNumber(DecimalNumber::fromDouble(value));
}

int decimalsArgument(SqlFunctionCall& call) {
    if (!call.has(1)) return 0;
    const std::int64_t d = call.integer(1);
    return static_cast<int>(std::clamp<std::int64_t>(d, -1000, 1000));
}

Value divide(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Value a = call.number(0);
    const Value b = call.number(1);
    if (b.asReal() == 0) throw oraError(1476);
    if (a.isInteger() && b.isInteger()) {
        const std::int64_t x = a.asInteger();
        const std::int64_t y = b.asInteger();
        if (!(x == kInt64Min && y == -1) && x % y == 0) return Value::integer(x / y);
    }
    return cleanNumber(a.asReal() / b.asReal());
}

Value truncNumber(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Value n = call.number(0);
    const int decimals = decimalsArgument(call);
    if (n.isInteger() && decimals >= 0) return n;
    return storedNumber(DecimalNumber::fromNumber(n).truncatedTo(decimals));
}

Value roundNumber(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Value n = call.number(0);
    const int decimals = decimalsArgument(call);
    if (n.isInteger() && decimals >= 0) return n;
    return storedNumber(DecimalNumber::fromNumber(n).roundedTo(decimals));
}

// MOD keeps the sign of the dividend (m - n * TRUNC(m / n)), and MOD(m, 0) is m.
Value mod(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Value a = call.number(0);
    const Value b = call.number(1);
    if (b.asReal() == 0) return a;
    if (a.isInteger() && b.isInteger()) {
        if (b.asInteger() == -1) return Value::integer(0);
        return Value::integer(a.asInteger() % b.asInteger());
    }
    const double quotient = DecimalNumber::fromDouble(a.asReal() / b.asReal()).truncatedTo(0).toDouble();
    return cleanNumber(a.asReal() - b.asReal() * quotient);
}

Value absolute(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value n = call.number(0);
    if (n.isInteger() && n.asInteger() != kInt64Min) return Value::integer(std::llabs(n.asInteger()));
    return storedNumber(std::fabs(n.asReal()));
}

Value sign(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const double n = call.real(0);
    return Value::integer(n > 0 ? 1 : n < 0 ? -1 : 0);
}

Value floorOf(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value n = call.number(0);
    if (n.isInteger()) return n;
    return storedNumber(std::floor(n.asReal()));
}

Value ceilOf(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value n = call.number(0);
    if (n.isInteger()) return n;
    return storedNumber(std::ceil(n.asReal()));
}

Value power(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Value base = call.number(0);
    const Value exponent = call.number(1);
    if (base.isInteger() && exponent.isInteger() && exponent.asInteger() >= 0 && exponent.asInteger() <= 64) {
        // Exact while it fits, so that POWER(10, 15) stays an integer without rounding.
        const std::int64_t factor = base.asInteger();
        std::int64_t result = 1;
        bool exact = true;
        for (std::int64_t i = 0; i < exponent.asInteger() && exact; ++i) {
            const long double product = static_cast<long double>(result) * factor;
            exact = product > -9.2e18L && product < 9.2e18L;
            if (exact) result *= factor;
        }
        if (exact) return Value::integer(result);
    }
    if (base.asReal() < 0 && std::trunc(exponent.asReal()) != exponent.asReal())
        throw oraError(1428, numberToText(base));
    return cleanNumber(std::pow(base.asReal(), exponent.asReal()));
}

Value squareRoot(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value n = call.number(0);
    if (n.asReal() < 0) throw oraError(1428, numberToText(n));
    return cleanNumber(std::sqrt(n.asReal()));
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_DIV", 2, 2, true, divide},
    {"ORA_TRUNC_NUMBER", 1, 2, true, truncNumber},
    {"ORA_ROUND_NUMBER", 1, 2, true, roundNumber},
    {"ORA_MOD", 2, 2, true, mod},
    {"ORA_ABS", 1, 1, true, absolute},
    {"ORA_SIGN", 1, 1, true, sign},
    {"ORA_FLOOR", 1, 1, true, floorOf},
    {"ORA_CEIL", 1, 1, true, ceilOf},
    {"ORA_POWER", 2, 2, true, power},
    {"ORA_SQRT", 1, 1, true, squareRoot},
};

} // namespace

std::span<const SqlFunctionSpec> numberFunctionSpecs() {
    return kSpecs;
}

} // namespace engine::builtins
