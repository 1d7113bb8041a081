// Members that take any arguments (up to a generous count, all optional) and refuse to run.
#include "engine/plsql/builtins/Unimplemented.h"

#include "engine/OraError.h"
#include "engine/plsql/builtins/BuiltinArguments.h"

namespace engine::plsql {

UnimplementedPackage::UnimplementedPackage(std::string name, std::string feature, std::vector<std::string> procedures,
                                           std::vector<std::string> functions)
    : name_(std::move(name)), feature_(std::move(feature)) {
    for (auto& p : procedures) members_.push_back({p, anyArguments(), std::nullopt});
    for (auto& f : functions) members_.push_back({f, anyArguments(), OraType::Varchar2});
}

Value UnimplementedPackage::call(const BuiltinMember& member, std::vector<Value>&, BuiltinContext&) {
    throw unimplemented(feature_ + " (" + name_ + "." + member.name + ")");
}

} // namespace engine::plsql
