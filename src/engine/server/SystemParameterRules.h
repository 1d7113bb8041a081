// What ALTER SYSTEM SET accepts for an initialisation parameter, with Oracle's errors.
#pragma once

#include <optional>
#include <string>

namespace engine::server {

// The value to store for parameter `name` (lower case) of PARAMETER$ type `type` (1 boolean,
// 2 string, 3 integer; none for a parameter the server does not know). Throws ORA-02065 for
// an unknown parameter, ORA-02017 for an integer parameter given no integer, ORA-00068 for a
// number out of the parameter's range and ORA-00096 for a boolean that is neither TRUE nor FALSE.
std::string checkedSystemValue(const std::string& name, const std::string& value, std::optional<int> type, int offset);

} // namespace engine::server
