// UTL_RAW: RAW values as bytes: casts from and to text, length, concatenation, substrings,
// bitwise AND, OR and XOR, comparison.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

// A RAW argument's bytes: a binary value as it is, text read as hexadecimal digits (ORA-01465
// when it is none); empty for NULL.
std::vector<unsigned char> rawArgument(const Value& value);
// Bytes as a RAW value: NULL when there are none.
Value rawValue(std::vector<unsigned char> bytes);

class UtlRaw final : public BuiltinPackage {
public:
    UtlRaw();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "UTL_RAW";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
