// Oracle's numeric functions on INTEGER and REAL storage, rounding in decimal as NUMBER does.
#include "engine/OraError.h"
#include "engine/builtins/DecimalNumber.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/SqlFunctionFamilies.h"
#include "engine/builtins/ValueArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine::builtins {

namespace {

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

int decimalsArgument(SqlFunctionCall& call) {
    if (!call.has(1)) return 0;
    const std::int64_t d = call.integer(1);
    return static_cast<int>(std::clamp<std::int64_t>(d, -1000, 1000));
}

Value divide(SqlFunctionCall& call) { return divideNumbers(call.number(0), call.number(1)); }
Value add(SqlFunctionCall& call) { return addNumbers(call.number(0), call.number(1)); }
Value subtract(SqlFunctionCall& call) { return subtractNumbers(call.number(0), call.number(1)); }
Value multiply(SqlFunctionCall& call) { return multiplyNumbers(call.number(0), call.number(1)); }
Value negate(SqlFunctionCall& call) { return negateNumber(call.number(0)); }
Value plusDays(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    return addDays(Value::date(call.date(0)), call.number(1));
}
Value minusDays(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    return addDays(Value::date(call.date(0)), negateNumber(call.number(1)));
}
Value dateDifference(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    return daysBetween(Value::date(call.date(0)), Value::date(call.date(1)));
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

Value mod(SqlFunctionCall& call) { return moduloNumbers(call.number(0), call.number(1)); }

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

Value power(SqlFunctionCall& call) { return powerNumbers(call.number(0), call.number(1)); }

Value squareRoot(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value n = call.number(0);
    if (n.asReal() < 0) throw oraError(1428, numberToText(n));
    return cleanNumber(std::sqrt(n.asReal()));
}

Value exponential(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    return cleanNumber(std::exp(call.real(0)));
}

Value naturalLog(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    const Value n = call.number(0);
    if (n.asReal() <= 0) throw oraError(1428, numberToText(n));
    return cleanNumber(std::log(n.asReal()));
}

// LOG(base, n)
Value logarithm(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    const Value base = call.number(0), n = call.number(1);
    if (base.asReal() <= 0 || base.asReal() == 1) throw oraError(1428, numberToText(base));
    if (n.asReal() <= 0) throw oraError(1428, numberToText(n));
    return cleanNumber(std::log(n.asReal()) / std::log(base.asReal()));
}

Value bitAnd(SqlFunctionCall& call) {
    if (call.anyNull()) return Value::null();
    return Value::integer(call.integer(0) & call.integer(1));
}

// WIDTH_BUCKET(expr, min, max, buckets): the bucket of an equal-width histogram over [min, max)
// (or (max, min] when min is the larger), 0 below it and buckets + 1 above. Dates are days here.
Value widthBucket(SqlFunctionCall& call) {
    if (call.isNull(0)) return Value::null();
    for (int i = 1; i < 4; ++i)
        if (call.isNull(i)) throw oraError(30494, "The argument [" + std::to_string(i + 1) + "] of WIDTH_BUCKET function is NULL or invalid.");
    const Value x = call.number(0), low = call.number(1), high = call.number(2), buckets = call.number(3);
    if (buckets.asReal() < 1 || buckets.asReal() != std::floor(buckets.asReal()))
        throw oraError(30494, "The argument [4] of WIDTH_BUCKET function is NULL or invalid.");
    const double lo = low.asReal(), hi = high.asReal(), v = x.asReal();
    if (lo == hi) throw oraError(30494, "The argument [3] of WIDTH_BUCKET function is NULL or invalid.");
    const std::int64_t count = buckets.asInteger();
    const bool rising = lo < hi;
    if (rising ? v < lo : v > lo) return Value::integer(0);
    if (rising ? v >= hi : v <= hi) return Value::integer(count + 1);
    // exact decimal steps, so that a value on a bucket's lower edge is not taken for the one below
    const Value share = divideNumbers(multiplyNumbers(subtractNumbers(x, low), buckets), subtractNumbers(high, low));
    return Value::integer(std::min<std::int64_t>(count, static_cast<std::int64_t>(std::floor(share.asReal())) + 1));
}

// BIN_TO_NUM(bit, ...): the bits, most significant first, as a number.
Value binToNum(SqlFunctionCall& call) {
    Value n = Value::integer(0);
    for (int i = 0; i < call.argumentCount(); ++i) {
        if (call.isNull(i)) throw oraError(1760, "illegal argument for function");
        const double bit = call.real(i);
        if (bit != 0 && bit != 1) throw oraError(1760, "illegal argument for function");
        n = addNumbers(multiplyNumbers(n, Value::integer(2)), Value::integer(static_cast<std::int64_t>(bit)));
    }
    return n;
}

const SqlFunctionSpec kSpecs[] = {
    {"ORA_WIDTH_BUCKET", 4, 4, true, widthBucket},
    {"ORA_BIN_TO_NUM", 1, -1, true, binToNum},
    {"ORA_EXP", 1, 1, true, exponential},
    {"ORA_LN", 1, 1, true, naturalLog},
    {"ORA_LOG", 2, 2, true, logarithm},
    {"ORA_BITAND", 2, 2, true, bitAnd},
    {"ORA_DIV", 2, 2, true, divide},
    {"ORA_ADD", 2, 2, true, add},
    {"ORA_SUB", 2, 2, true, subtract},
    {"ORA_MUL", 2, 2, true, multiply},
    {"ORA_NEG", 1, 1, true, negate},
    {"ORA_DATE_ADD", 2, 2, true, plusDays},
    {"ORA_DATE_SUB", 2, 2, true, minusDays},
    {"ORA_DATE_DIFF", 2, 2, true, dateDifference},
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
