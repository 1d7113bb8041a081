// DBMS_SESSION: the client identifier, application contexts for SYS_CONTEXT, the session's
// unique id, its enabled roles, the reset of its package state and SLEEP; the rest of the package
// names itself in ORA-03001.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsSession final : public BuiltinPackage {
public:
    DbmsSession();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;

private:
    std::string name_ = "DBMS_SESSION";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
