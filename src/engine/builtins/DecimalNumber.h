// A NUMBER as decimal digits, so that rounding and writing follow decimal rules, not binary ones.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine::builtins {

// The value is 0.d1d2d3... x 10^pointPosition, with no leading or trailing zero digits;
// zero has no digits.
class DecimalNumber {
public:
    DecimalNumber() = default;

    // A double holds about 15 significant decimal digits; the rest is binary noise
    // (0.1 + 0.2 = 0.30000000000000004), which this drops.
    static DecimalNumber fromDouble(double value);
    static DecimalNumber fromInteger(std::int64_t value);
    static DecimalNumber fromNumber(const Value& numeric);   // INTEGER or REAL storage
    // Oracle's numeric literal syntax, blanks around allowed: "12", " -1.5 ", ".5", "5.", "1e3".
    static std::optional<DecimalNumber> fromText(const std::string& text);

    DecimalNumber roundedTo(int decimals) const;     // half away from zero; decimals may be negative
    DecimalNumber truncatedTo(int decimals) const;

    bool isZero() const { return digits_.empty(); }
    bool isNegative() const { return negative_; }
    bool isIntegral() const { return static_cast<int>(digits_.size()) <= pointPosition_; }
    const std::string& digits() const { return digits_; }
    int pointPosition() const { return pointPosition_; }
    int integerDigitCount() const;                    // digits before the point (0 for 0.5)

    double toDouble() const;
    std::optional<std::int64_t> toInteger() const;   // when integral and in range

    // Oracle's way without a mask: "12", "-1.5", ".5", no trailing zeros.
    std::string plainText() const;
    // "1.5E+40": one digit, the point, the rest (at least one digit), the exponent.
    std::string scientificText() const;

private:
    void normalize();

    bool negative_ = false;
    std::string digits_;
    int pointPosition_ = 0;
};

} // namespace engine::builtins
