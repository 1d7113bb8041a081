// NUMBER values to and from text the way Oracle converts them without a format mask.
#pragma once

#include "engine/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine::builtins {

class DecimalNumber;

// TO_CHAR(n) and implicit conversion: "12", "-1.5", ".5", "1.0E+40" beyond 40 characters.
std::string numberToText(double value);
std::string numberToText(std::int64_t value);
std::string numberToText(const DecimalNumber& value);
std::string numberToText(const Value& numeric);   // INTEGER or REAL
// The same with the session's decimal character (NLS_NUMERIC_CHARACTERS) in place of '.'.
std::string numberToText(const Value& numeric, char decimalCharacter);

// TO_NUMBER(text) and implicit conversion; blanks around are allowed.
// An empty optional stands for ORA-01722.
std::optional<Value> textToNumber(const std::string& text);
// The same with the session's decimal character: '.' then is no decimal point.
std::optional<Value> textToNumber(const std::string& text, char decimalCharacter);

// How a NUMBER is stored: INTEGER when integral and in range, else REAL.
Value storedNumber(double value);
Value storedNumber(const DecimalNumber& value);

} // namespace engine::builtins
