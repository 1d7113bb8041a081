// Privilege checks over SYS.SYSAUTH$ and SYS.OBJAUTH$, with roles followed transitively.
#include "engine/catalog/Privileges.h"

#include "engine/catalog/CatalogSchema.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <vector>

namespace engine::catalog {

using sqlite::SqliteStatement;

Privileges::Privileges(sqlite3* db, std::int64_t userId, bool sysdba, bool roles, std::string alias)
    : db_(db), alias_(std::move(alias)), userId_(userId), sysdba_(sysdba), roles_(roles) {}

std::string Privileges::table(const char* name) const {
    return sqlite::quoteIdentifier(alias_) + "." + sqlite::quoteIdentifier(name);
}

const std::set<std::int64_t>& Privileges::grantees() {
    if (grantees_) return *grantees_;
    std::set<std::int64_t> all{userId_, kPublicUserId};
    std::vector<std::int64_t> todo;
    if (roles_) todo = {userId_, kPublicUserId};
    SqliteStatement roles(db_,
                     "SELECT u.\"USER#\" FROM " + table("SYS.SYSAUTH$") + " a JOIN " + table("SYS.USER$") +
                     " u ON u.\"NAME\" = a.\"PRIVILEGE\" AND u.\"TYPE#\" = 0 WHERE a.\"GRANTEE#\" = ?1");
    while (!todo.empty()) {
        std::int64_t grantee = todo.back();
        todo.pop_back();
        roles.reset();
        roles.bind(1, grantee);
        while (roles.step()) {
            std::int64_t role = roles.integer(0);
            if (all.insert(role).second) todo.push_back(role);
        }
    }
    grantees_ = std::move(all);
    return *grantees_;
}

std::string Privileges::granteeList() {
    std::string list;
    for (auto id : grantees()) {
        if (!list.empty()) list += ',';
        list += std::to_string(id);
    }
    return list;
}

bool Privileges::holdsRole(const std::string& role) {
    SqliteStatement q(db_, "SELECT \"USER#\" FROM " + table("SYS.USER$") + " WHERE \"NAME\" = ?1 AND \"TYPE#\" = 0");
    q.bind(1, role);
    if (!q.step()) return false;
    std::int64_t roleId = q.integer(0);
    return roleId != userId_ && grantees().count(roleId) > 0;
}

bool Privileges::isDba() {
    if (!dba_) dba_ = sysdba_ || userId_ == kSysUserId || holdsRole("DBA");
    return *dba_;
}

bool Privileges::hasSystemPrivilege(const std::string& privilege) {
    if (isDba()) return true;
    SqliteStatement q(db_, "SELECT 1 FROM " + table("SYS.SYSAUTH$") + " WHERE \"PRIVILEGE\" = ?1 AND \"IS_ROLE\" = 0 AND \"GRANTEE#\" IN (" +
                          granteeList() + ")");
    q.bind(1, privilege);
    return q.step();
}

bool Privileges::hasObjectPrivilege(std::int64_t objectId, const std::string& privilege) {
    std::string sql = "SELECT 1 FROM " + table("SYS.OBJAUTH$") + " WHERE \"OBJ#\" = ?1 AND \"GRANTEE#\" IN (" + granteeList() + ")";
    if (!privilege.empty()) sql += " AND \"PRIVILEGE\" IN (?2, 'ALL')";
    SqliteStatement q(db_, sql);
    q.bind(1, objectId);
    if (!privilege.empty()) q.bind(2, privilege);
    return q.step();
}

} // namespace engine::catalog
