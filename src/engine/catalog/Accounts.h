// The accounts a session may log on as: users (not roles) with their stored password.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::catalog {

struct Account {
    std::int64_t userId = 0;
    std::optional<std::string> password;   // none: the account cannot log on with a password
};

// The user named exactly `name`; roles are not accounts.
std::optional<Account> findAccount(sqlite3* db, const std::string& name);
// Whether `userId` was granted SYSDBA (SYS holds it without a grant).
bool grantedSysdba(sqlite3* db, std::int64_t userId);

} // namespace engine::catalog
