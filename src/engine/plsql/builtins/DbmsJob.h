// DBMS_JOB: jobs of the database's job queue, numbered, run by the job runner or on demand.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsJob final : public BuiltinPackage {
public:
    DbmsJob();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_JOB";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
