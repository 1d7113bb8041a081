// Users and roles (USER$): the accounts a session may log on as, and what CREATE, ALTER and
// DROP USER or ROLE change.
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

bool tablespaceExists(sqlite3* db, const std::string& name);
// The number for a new user or role (ours start at 100).
std::int64_t nextUserId(sqlite3* db);
void addUser(sqlite3* db, std::int64_t id, const std::string& name, const std::string& password,
             const std::string& defaultTablespace, const std::string& temporaryTablespace, double now);
// A password only when given; the tablespaces as ALTER USER names them.
void updateUser(sqlite3* db, std::int64_t id, const std::optional<std::string>& password,
                const std::string& defaultTablespace, const std::string& temporaryTablespace);
void addRole(sqlite3* db, std::int64_t id, const std::string& name, double now);
// Removes the user with the grants to and from them and their database links.
void deleteUser(sqlite3* db, std::int64_t id);
// Removes the role with its grants to others and the grants it holds.
void deleteRole(sqlite3* db, std::int64_t id, const std::string& name);

} // namespace engine::catalog
