// The system privileges Oracle knows by name, for GRANT and REVOKE.
#pragma once

#include <string>
#include <vector>

namespace engine::ddl {

bool isSystemPrivilege(const std::string& name);   // upper case, words separated by one blank
const std::vector<std::string>& allSystemPrivileges();

} // namespace engine::ddl
