// SYSAUTH$ and OBJAUTH$ as GRANT and REVOKE change them.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace engine::catalog {

// Whether `userId` holds the system privilege or role directly, WITH ADMIN OPTION.
bool holdsWithAdminOption(sqlite3* db, std::int64_t userId, const std::string& privilege);
// Whether `userId` was granted the role directly WITH ADMIN OPTION.
bool holdsRoleWithAdminOption(sqlite3* db, std::int64_t userId, const std::string& role);
// Whether `userId` was granted the object privilege WITH GRANT OPTION.
bool holdsGrantable(sqlite3* db, std::int64_t objectId, std::int64_t userId, const std::string& privilege);

// Granting again keeps a grant option given before.
void addObjectGrant(sqlite3* db, std::int64_t objectId, std::int64_t grantorId, std::int64_t granteeId,
                    const std::string& privilege, bool grantable);
// Removes what `grantorId` granted (or, with `anyGrantor`, whoever granted it); returns how many grants went.
int deleteObjectGrant(sqlite3* db, std::int64_t objectId, std::int64_t granteeId, const std::string& privilege,
                      std::int64_t grantorId, bool anyGrantor);

void addSystemGrant(sqlite3* db, std::int64_t granteeId, const std::string& privilege, bool isRole, bool admin);
// False when the grantee did not hold it.
bool deleteSystemGrant(sqlite3* db, std::int64_t granteeId, const std::string& privilege);

} // namespace engine::catalog
