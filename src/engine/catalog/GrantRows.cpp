/*
 * Reads and changes the grant tables directly. The holds checks look only at rows naming the user
 * as grantee, so a privilege reached through a role or PUBLIC does not count. The add functions
 * insert or, on conflict with an existing row, keep an earlier YES in the option column. The
 * deletes report what they removed through the connection's changed-row count taken right after
 * the statement runs.
 */
#include "engine/catalog/GrantRows.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

bool holdsWithAdminOption(sqlite3* db, std::int64_t userId, const std::string& privilege) {
    SqliteStatement s(db, "SELECT 1 FROM \"SYS.SYSAUTH$\" WHERE \"GRANTEE#\" = ?1 AND \"PRIVILEGE\" = ?2 "
                          "AND \"ADMIN_OPTION\" = 'YES'");
    s.bind(1, userId).bind(2, privilege);
    return s.step();
}

// Same as holdsWithAdminOption but requires IS_ROLE = 1, so a system privilege spelled like the
// role does not match.
bool holdsRoleWithAdminOption(sqlite3* db, std::int64_t userId, const std::string& role) {
    SqliteStatement s(db, "SELECT 1 FROM \"SYS.SYSAUTH$\" WHERE \"GRANTEE#\" = ?1 AND \"PRIVILEGE\" = ?2 "
                          "AND \"IS_ROLE\" = 1 AND \"ADMIN_OPTION\" = 'YES'");
    s.bind(1, userId).bind(2, role);
    return s.step();
}

bool holdsGrantable(sqlite3* db, std::int64_t objectId, std::int64_t userId, const std::string& privilege) {
    SqliteStatement s(db, "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE \"OBJ#\" = ?1 AND \"GRANTEE#\" = ?2 "
                          "AND \"PRIVILEGE\" = ?3 AND \"GRANTABLE\" = 'YES'");
    s.bind(1, objectId).bind(2, userId).bind(3, privilege);
    return s.step();
}

void addObjectGrant(sqlite3* db, std::int64_t objectId, std::int64_t grantorId, std::int64_t granteeId,
                    const std::string& privilege, bool grantable) {
    // When the insert conflicts with an existing row, a YES can raise GRANTABLE but a NO never
    // lowers it: granting with option and then without leaves YES.
    SqliteStatement s(db, "INSERT INTO \"SYS.OBJAUTH$\" (\"OBJ#\", \"GRANTOR#\", \"GRANTEE#\", \"PRIVILEGE\", "
                          "\"GRANTABLE\") VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO UPDATE SET "
                          "\"GRANTABLE\" = CASE WHEN excluded.\"GRANTABLE\" = 'YES' THEN 'YES' ELSE \"GRANTABLE\" END");
    s.bind(1, objectId).bind(2, grantorId).bind(3, granteeId).bind(4, privilege);
    s.bind(5, grantable ? "YES" : "NO");
    s.run();
}

int deleteObjectGrant(sqlite3* db, std::int64_t objectId, std::int64_t granteeId, const std::string& privilege,
                      std::int64_t grantorId, bool anyGrantor) {
    SqliteStatement s(db, "DELETE FROM \"SYS.OBJAUTH$\" WHERE \"OBJ#\" = ?1 AND \"GRANTEE#\" = ?2 AND "
                          "\"PRIVILEGE\" = ?3 AND (\"GRANTOR#\" = ?4 OR ?5)");
    s.bind(1, objectId).bind(2, granteeId).bind(3, privilege).bind(4, grantorId);
    // ?5 bound to 1 makes the grantor test true for every row, so the privilege goes whoever
    // granted it; bound to 0, only grantorId's row can go.
    s.bind(5, static_cast<std::int64_t>(anyGrantor ? 1 : 0));
    s.run();
    return sqlite::changedRows(db);
}

void addSystemGrant(sqlite3* db, std::int64_t granteeId, const std::string& privilege, bool isRole, bool admin) {
    // Like addObjectGrant, a repeat grant without admin option keeps an earlier YES.
    SqliteStatement s(db, "INSERT INTO \"SYS.SYSAUTH$\" (\"GRANTEE#\", \"PRIVILEGE\", \"IS_ROLE\", "
                          "\"ADMIN_OPTION\") VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET "
                          "\"ADMIN_OPTION\" = CASE WHEN excluded.\"ADMIN_OPTION\" = 'YES' THEN 'YES' "
                          "ELSE \"ADMIN_OPTION\" END");
    s.bind(1, granteeId).bind(2, privilege).bind(3, static_cast<std::int64_t>(isRole ? 1 : 0));
    s.bind(4, admin ? "YES" : "NO");
    s.run();
}

bool deleteSystemGrant(sqlite3* db, std::int64_t granteeId, const std::string& privilege) {
    // Removes the grant whatever its admin option or IS_ROLE; any matched row makes the result
    // true.
    SqliteStatement s(db, "DELETE FROM \"SYS.SYSAUTH$\" WHERE \"GRANTEE#\" = ?1 AND \"PRIVILEGE\" = ?2");
    s.bind(1, granteeId).bind(2, privilege);
    s.run();
    return sqlite::changedRows(db) > 0;
}

} // namespace engine::catalog
