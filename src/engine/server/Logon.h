// Checks a logon against the catalog: password, SYSDBA, restricted session.
#pragma once

#include "engine/Database.h"

#include <cstdint>
#include <string>

namespace engine::server {

class DatabaseState;

struct LogonIdentity {
    std::string user;   // SYS for a SYSDBA logon
    std::int64_t userId = 0;
    bool sysdba = false;
};

// Throws ORA-01017 (unknown user or wrong password), ORA-01031 (SYSDBA without the right),
// ORA-01035 (restricted session without RESTRICTED SESSION). Takes the statement lock.
LogonIdentity authenticate(DatabaseState& db, const std::string& user, const std::string& password, LogonMode mode);

} // namespace engine::server
