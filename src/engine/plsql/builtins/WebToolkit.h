// The PL/SQL web toolkit's packages OWA, OWA_UTIL and HTP. No web gateway calls this server, so
// code always runs outside a request: there are no CGI variables, and what needs a request
// fails as Oracle's toolkit fails without one (ORA-06502), which code may catch to tell the two
// apart.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class Owa final : public BuiltinPackage {
public:
    Owa();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;
    std::optional<Value> constant(const std::string& name) const override;

private:
    std::string name_ = "OWA";
    std::vector<BuiltinMember> members_;
};

class OwaUtil final : public BuiltinPackage {
public:
    OwaUtil();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "OWA_UTIL";
    std::vector<BuiltinMember> members_;
};

class Htp final : public BuiltinPackage {
public:
    Htp();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "HTP";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
