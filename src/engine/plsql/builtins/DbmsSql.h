// DBMS_SQL: statements built at run time, parsed, bound, executed and fetched through numbered cursors.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsSql final : public BuiltinPackage {
public:
    DbmsSql();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;
    std::optional<PlType> type(const std::string& name) const override;

private:
    std::string name_ = "DBMS_SQL";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
