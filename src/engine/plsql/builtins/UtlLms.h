// UTL_LMS: FORMAT_MESSAGE, which fills a message's %s and %d with the arguments in order.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class UtlLms final : public BuiltinPackage {
public:
    UtlLms();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "UTL_LMS";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
