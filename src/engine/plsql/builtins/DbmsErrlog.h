// DBMS_ERRLOG.CREATE_ERROR_LOG: the table that DML error logging (LOG ERRORS) writes to, with
// Oracle's ORA_ERR_* columns and a column for each column of the DML table.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsErrlog final : public BuiltinPackage {
public:
    DbmsErrlog();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "DBMS_ERRLOG";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
