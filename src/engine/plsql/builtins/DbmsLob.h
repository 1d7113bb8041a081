// DBMS_LOB: the reading functions GETLENGTH, SUBSTR and INSTR on BLOB and CLOB values.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsLob final : public BuiltinPackage {
public:
    DbmsLob();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;

private:
    std::string name_ = "DBMS_LOB";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
