// Reading and declaring the arguments of built-in package members, which arrive as the caller's values.
#pragma once

#include "engine/Value.h"
#include "engine/plsql/BuiltinPackage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::plsql {

BuiltinParam inParam(std::string name, OraType type, std::optional<Value> defaultValue = std::nullopt);
BuiltinParam outParam(std::string name, OraType type);
BuiltinParam inOutParam(std::string name, OraType type);
// The parameters of a member the stand-in leaves out: any arguments bind (up to a generous
// count, all optional), so that the call names itself in ORA-03001 rather than in PLS-00306.
std::vector<BuiltinParam> anyArguments();

// Text as PL/SQL converts it implicitly: numbers as TO_CHAR writes them; NULL is "".
std::string textArgument(const Value& value);
// A DATE (Julian day) as text in the session's NLS_DATE_FORMAT.
std::string dateText(const Value& value, const ConversionContext& session);
// NULL stays empty; text that is no number raises ORA-06502, as an implicit conversion does.
std::optional<double> numberArgument(const Value& value);
std::optional<std::int64_t> integerArgument(const Value& value);

// BOOLEAN as the interpreter passes it: a number, 0 being FALSE.
Value booleanValue(bool value);

} // namespace engine::plsql
