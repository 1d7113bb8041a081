// Conversions of built-in package arguments with Oracle's implicit-conversion rules.
#include "engine/plsql/builtins/BuiltinArguments.h"

#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"
#include "engine/builtins/OracleDateFormat.h"

#include <cmath>

namespace engine::plsql {

// Only IN parameters take a default. outParam and inOutParam always pass nullopt.
BuiltinParam inParam(std::string name, OraType type, std::optional<Value> defaultValue) {
    return BuiltinParam{std::move(name), type, ParamMode::In, std::move(defaultValue)};
}

BuiltinParam outParam(std::string name, OraType type) { return BuiltinParam{std::move(name), type, ParamMode::Out, std::nullopt}; }

BuiltinParam inOutParam(std::string name, OraType type) {
    return BuiltinParam{std::move(name), type, ParamMode::InOut, std::nullopt};
}

// The checks run in order: NULL, then text, then number. Any other kind is read as a BLOB, with
// its bytes becoming characters one for one.
std::string textArgument(const Value& value) {
    if (value.isNull()) return {};
    if (value.isText()) return value.asText();
    if (value.isNumeric()) return builtins::numberToText(value);
    const auto& bytes = value.asBlob().bytes;
    return std::string(bytes.begin(), bytes.end());
}

// Only numeric values are formatted as dates, compiling the session format on each call. Text
// passes through unchanged.
std::string dateText(const Value& value, const ConversionContext& session) {
    if (value.isNull()) return {};
    if (!value.isNumeric()) return textArgument(value);
    return builtins::OracleDateFormat::compile(session.nlsDateFormat).format(value.asReal());
}

// Numbers pass straight through. Text that textToNumber rejects raises ORA-06502 with the
// conversion message. Any other non-NULL kind raises ORA-06502 with an empty message.
std::optional<double> numberArgument(const Value& value) {
    if (value.isNull()) return std::nullopt;
    if (value.isNumeric()) return value.asReal();
    if (value.isText()) {
        if (auto number = builtins::textToNumber(value.asText())) return number->asReal();
        throw oraError(6502, ": character to number conversion error");
    }
    throw oraError(6502, "");
}

// Integers return exactly, without passing through double. Other numbers are rounded half away
// from zero by llround, so 2.5 gives 3 and -2.5 gives -3.
std::optional<std::int64_t> integerArgument(const Value& value) {
    if (value.isInteger()) return value.asInteger();
    auto number = numberArgument(value);
    if (!number) return std::nullopt;
    // PL/SQL rounds a NUMBER assigned to an INTEGER.
    return static_cast<std::int64_t>(std::llround(*number));
}

Value booleanValue(bool value) { return Value::integer(value ? 1 : 0); }

// Eight VARCHAR2 IN parameters, P1 to P8, each defaulting to a NULL Value.
std::vector<BuiltinParam> anyArguments() {
    std::vector<BuiltinParam> params;
    for (int i = 1; i <= 8; ++i) params.push_back(inParam("P" + std::to_string(i), OraType::Varchar2, Value()));
    return params;
}

} // namespace engine::plsql
