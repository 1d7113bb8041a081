// DBMS_OUTPUT: lines a PL/SQL program writes into its session's buffer for the client to read.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsOutput final : public BuiltinPackage {
public:
    DbmsOutput();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_OUTPUT";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
