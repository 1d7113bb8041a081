// DBMS_CRYPTO: HASH (MD4, MD5, SHA-1 and SHA-2) of RAW, BLOB and CLOB values, with its constants.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class DbmsCrypto final : public BuiltinPackage {
public:
    DbmsCrypto();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;

private:
    std::string name_ = "DBMS_CRYPTO";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
