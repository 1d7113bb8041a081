// An Oracle number mask ('999,999.99', 'FM990D00', 'S9999'): writes numbers with it and reads them back.
#pragma once

#include "engine/builtins/DecimalNumber.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::builtins {

// What G, D and L stand for: the session's NLS_NUMERIC_CHARACTERS and NLS_CURRENCY.
struct NumberSymbols {
    char decimal = '.';
    char group = ',';
    std::string currency = "$";
};

class OracleNumberFormat {
public:
    // Elements: 9 0 , . G D L FM S MI $ B, and RN alone. Anything else fails with ORA-01481
    // "invalid number format model".
    static OracleNumberFormat compile(const std::string& mask);

    // TO_CHAR(n, mask). A value whose integer part does not fit gives '#' for every
    // position of the mask plus the sign.
    std::string format(const DecimalNumber& value, const NumberSymbols& symbols = {}) const;

    // TO_NUMBER(text, mask); empty when the text does not fit the mask (ORA-01722).
    std::optional<DecimalNumber> parse(const std::string& text, const NumberSymbols& symbols = {}) const;

private:
    enum class Slot { Nine, Zero, Group };
    enum class SignPlace { Floating, LeadingS, TrailingS, TrailingMinus };

    std::string integerPart(const DecimalNumber& rounded, bool& anyDigit) const;
    std::string decimalPart(const DecimalNumber& rounded) const;
    std::string romanNumeral(const DecimalNumber& value) const;

    std::vector<Slot> integerSlots_;
    std::vector<Slot> decimalSlots_;   // Nine or Zero only
    bool hasDecimalPoint_ = false;
    bool fill_ = false;
    bool dollar_ = false;
    bool currency_ = false;         // L
    bool currencyTrailing_ = false; // L after the digits
    bool localSeparators_ = false;  // G and D rather than , and .
    SignPlace signPlace_ = SignPlace::Floating;
    bool blankZero_ = false;        // B: a zero is written as blanks
    char roman_ = 0;                // RN: 'U' upper-case roman numerals, 'L' lower-case
    std::size_t width_ = 0;            // positions of the mask, FM excluded
};

} // namespace engine::builtins
