// DBMS_LOCK: the session's pause (SLEEP), which a break ends early.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

// The session pauses for `seconds` (a NUMBER), ended early by a break.
void sleepSeconds(const Value& seconds, BuiltinContext& context);

class DbmsLock final : public BuiltinPackage {
public:
    DbmsLock();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_LOCK";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
