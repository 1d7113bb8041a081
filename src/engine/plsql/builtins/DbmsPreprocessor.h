// DBMS_PREPROCESSOR: a unit's text after conditional compilation, printed to DBMS_OUTPUT.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsPreprocessor final : public BuiltinPackage {
public:
    DbmsPreprocessor();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_PREPROCESSOR";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
