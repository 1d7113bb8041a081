// UTL_FILE: reading text files of the server's directory objects, line by line. A FILE_TYPE
// holds the number of one of the session's open files; they close with the session.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

namespace engine::plsql {

class UtlFile final : public BuiltinPackage {
public:
    UtlFile();
    const std::string& name() const override { return name_; }
    const std::vector<BuiltinMember>& members() const override { return members_; }
    Value call(const BuiltinMember& member, std::vector<Value>& args, BuiltinContext& context) override;

private:
    std::string name_ = "UTL_FILE";
    std::vector<BuiltinMember> members_;
};

} // namespace engine::plsql
