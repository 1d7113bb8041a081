// DBMS_UTILITY: the elapsed-time counter and the text of the error being handled.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsUtility final : public BuiltinPackage {
public:
    DbmsUtility();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_UTILITY";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
