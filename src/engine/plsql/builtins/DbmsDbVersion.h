// DBMS_DB_VERSION: the release this server answers as (19.0), for conditional compilation and
// for ordinary code alike.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsDbVersion final : public BuiltinPackage {
public:
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;
    bool booleanConstant(const std::string& name) const override;

private:
    std::string name_ = "DBMS_DB_VERSION";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
