// Supplied packages the stand-in does not provide: calling any member names the package in
// ORA-03001, so that a script stops there with a clear reason, not PLS-00201.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class UnimplementedPackage final : public BuiltinPackage {
public:
    // `feature` is what ORA-03001 names; `members` the procedures (no return) and functions.
    UnimplementedPackage(std::string name, std::string feature, std::vector<std::string> procedures,
                         std::vector<std::string> functions);
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_, feature_;
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
