// DBMS_REPAIR: the repair and orphan-key tables, finding a table's damaged blocks, marking them
// corrupt and letting scans skip them.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsRepair final : public BuiltinPackage {
public:
    DbmsRepair();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;

private:
    std::string name_ = "DBMS_REPAIR";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
