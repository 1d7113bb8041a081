// DBMS_ASSERT: checks and quotes names and literals that dynamic SQL is built from.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsAssert final : public BuiltinPackage {
public:
    DbmsAssert();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_ASSERT";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
