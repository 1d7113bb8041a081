// Oracle's mask-free number text, kept in one place so that TO_CHAR, || and the client agree.
#include "engine/builtins/NumberText.h"

#include "engine/builtins/DecimalNumber.h"

#include <cmath>

namespace engine::builtins {

namespace {

// Oracle writes a number plainly while it fits in 40 characters, else in scientific form.
constexpr std::size_t kMaxPlainLength = 40;

} // namespace

std::string numberToText(const DecimalNumber& value) {
    std::string plain = value.plainText();
    if (plain.size() <= kMaxPlainLength) return plain;
    return value.scientificText();
}

std::string numberToText(double value) {
    return numberToText(DecimalNumber::fromDouble(value));
}

std::string numberToText(std::int64_t value) {
    return std::to_string(value);
}

std::string numberToText(const Value& numeric) {
    if (numeric.isInteger()) return numberToText(numeric.asInteger());
    return numberToText(numeric.asReal());
}

std::optional<Value> textToNumber(const std::string& text) {
    const auto decimal = DecimalNumber::fromText(text);
    if (!decimal) return std::nullopt;
    return storedNumber(*decimal);
}

Value storedNumber(const DecimalNumber& value) {
    if (auto integer = value.toInteger()) return Value::integer(*integer);
    return Value::real(value.toDouble());
}

Value storedNumber(double value) {
    // 2^63 is exactly representable; anything at or beyond it does not fit an INTEGER.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9223372036854775808.0)
        return Value::integer(static_cast<std::int64_t>(value));
    return Value::real(value);
}

std::string numberToText(const Value& numeric, char decimalCharacter) {
    std::string text = numberToText(numeric);
    if (decimalCharacter != '.')
        for (char& c : text)
            if (c == '.') c = decimalCharacter;
    return text;
}

std::optional<Value> textToNumber(const std::string& text, char decimalCharacter) {
    if (decimalCharacter == '.') return textToNumber(text);
    if (text.find('.') != std::string::npos) return std::nullopt;
    std::string plain = text;
    for (char& c : plain)
        if (c == decimalCharacter) c = '.';
    return textToNumber(plain);
}

} // namespace engine::builtins
