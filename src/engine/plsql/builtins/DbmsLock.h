// DBMS_LOCK: the session's pause (SLEEP), which a break ends early.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsLock final : public BuiltinPackage {
public:
    DbmsLock();
    const std::string& name() const override { return name_; }
    const std::vector<MemberSpec>& members() const override { return members_; }
    Value call(const MemberSpec& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_LOCK";
    std::vector<MemberSpec> members_;
};

} // namespace engine::plsql
