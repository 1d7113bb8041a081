// Oracle's arithmetic on NUMBER and DATE values: the one place both the SQL functions and the
// PL/SQL interpreter compute it, so that SQL and PL/SQL give the same answer and the same error.
#pragma once

#include "engine/Value.h"

namespace engine::builtins {

// NUMBER operands as stored (INTEGER or REAL); a NULL operand gives NULL. Whole numbers stay
// exact while they fit 64 bits; other results keep 15 significant digits, dropping the noise
// of binary floating point (0.1 + 0.2 is 0.3). ORA-01426 on overflow, ORA-01476 for a zero divisor.
Value addNumbers(const Value& a, const Value& b);
Value subtractNumbers(const Value& a, const Value& b);
Value multiplyNumbers(const Value& a, const Value& b);
Value divideNumbers(const Value& a, const Value& b);
Value negateNumber(const Value& a);
// MOD(m, n): the sign of m (m - n * TRUNC(m / n)); MOD(m, 0) is m.
Value moduloNumbers(const Value& a, const Value& b);
// POWER(m, n) and PL/SQL's **: ORA-01428 for a negative base with a fractional exponent.
Value powerNumbers(const Value& a, const Value& b);

// DATE (a Julian day) plus a number of days, kept to whole seconds as a DATE holds them;
// ORA-01841 outside the years -4712 to 9999.
Value addDays(const Value& date, const Value& days);
// DATE - DATE: the days between them, fractions included.
Value daysBetween(const Value& later, const Value& earlier);

// Result of a binary floating-point computation as NUMBER keeps it (ORA-01426 when not finite).
Value cleanNumber(double value);

} // namespace engine::builtins
