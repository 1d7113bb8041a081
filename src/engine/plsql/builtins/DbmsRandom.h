// DBMS_RANDOM: random numbers and strings for PL/SQL (VALUE, NORMAL, RANDOM, STRING, SEED).
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsRandom final : public BuiltinPackage {
public:
    DbmsRandom();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_RANDOM";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
