// DBMS_STATS: gathering statistics records them as ANALYZE does (NUM_ROWS, LAST_ANALYZED).
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsStats final : public BuiltinPackage {
public:
    DbmsStats();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_STATS";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
