#include "engine/catalog/Accounts.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

std::optional<Account> findAccount(sqlite3* db, const std::string& name) {
    sqlite::SqliteStatement q(db, "SELECT \"USER#\", \"PASSWORD\" FROM \"SYS.USER$\" WHERE \"NAME\" = ?1 AND \"TYPE#\" = 1");
    q.bind(1, name);
    if (!q.step()) return std::nullopt;
    Account account{q.integer(0), {}};
    if (!q.isNull(1)) account.password = q.text(1);
    return account;
}

bool grantedSysdba(sqlite3* db, std::int64_t userId) {
    sqlite::SqliteStatement q(db, "SELECT 1 FROM \"SYS.SYSAUTH$\" WHERE \"GRANTEE#\" = ?1 AND \"PRIVILEGE\" = 'SYSDBA'");
    q.bind(1, userId);
    return q.step();
}

bool tablespaceExists(sqlite3* db, const std::string& name) {
    sqlite::SqliteStatement s(db, "SELECT 1 FROM \"SYS.TS$\" WHERE \"NAME\" = ?1");
    s.bind(1, name);
    return s.step();
}

std::int64_t nextUserId(sqlite3* db) {
    sqlite::SqliteStatement s(db, "SELECT max(coalesce(max(\"USER#\"), 0) + 1, 100) FROM \"SYS.USER$\"");
    s.step();
    return s.integer(0);
}

void addUser(sqlite3* db, std::int64_t id, const std::string& name, const std::string& password,
             const std::string& defaultTablespace, const std::string& temporaryTablespace, double now) {
    sqlite::SqliteStatement s(db, "INSERT INTO \"SYS.USER$\" (\"USER#\", \"NAME\", \"TYPE#\", \"PASSWORD\", "
                                  "\"DEFAULT_TABLESPACE\", \"TEMPORARY_TABLESPACE\", \"CTIME\") VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6)");
    s.bind(1, id).bind(2, name).bind(3, password).bind(4, defaultTablespace).bind(5, temporaryTablespace).bind(6, now);
    s.run();
}

void updateUser(sqlite3* db, std::int64_t id, const std::optional<std::string>& password,
                const std::string& defaultTablespace, const std::string& temporaryTablespace) {
    sqlite::SqliteStatement s(db, "UPDATE \"SYS.USER$\" SET \"PASSWORD\" = CASE WHEN ?2 THEN ?3 ELSE \"PASSWORD\" END, "
                                  "\"DEFAULT_TABLESPACE\" = coalesce(?4, \"DEFAULT_TABLESPACE\"), "
                                  "\"TEMPORARY_TABLESPACE\" = coalesce(?5, \"TEMPORARY_TABLESPACE\") WHERE \"USER#\" = ?1");
    s.bind(1, id).bind(2, static_cast<std::int64_t>(password ? 1 : 0)).bind(3, password.value_or(""));
    s.bind(4, defaultTablespace).bind(5, temporaryTablespace);
    s.run();
}

void addRole(sqlite3* db, std::int64_t id, const std::string& name, double now) {
    sqlite::SqliteStatement s(db, "INSERT INTO \"SYS.USER$\" (\"USER#\", \"NAME\", \"TYPE#\", \"CTIME\") VALUES (?1, ?2, 0, ?3)");
    s.bind(1, id).bind(2, name).bind(3, now);
    s.run();
}

void deleteUser(sqlite3* db, std::int64_t id) {
    sqlite::deleteRows(db, "SYS.LINK$", "OWNER#", id);
    sqlite::deleteRows(db, "SYS.SYSAUTH$", "GRANTEE#", id);
    sqlite::deleteRows(db, "SYS.OBJAUTH$", "GRANTEE#", id);
    sqlite::deleteRows(db, "SYS.OBJAUTH$", "GRANTOR#", id);
    sqlite::deleteRows(db, "SYS.USER$", "USER#", id);
}

void deleteRole(sqlite3* db, std::int64_t id, const std::string& name) {
    sqlite::SqliteStatement grants(db, "DELETE FROM \"SYS.SYSAUTH$\" WHERE \"PRIVILEGE\" = ?1 AND \"IS_ROLE\" = 1");
    grants.bind(1, name);
    grants.run();
    sqlite::deleteRows(db, "SYS.SYSAUTH$", "GRANTEE#", id);
    sqlite::deleteRows(db, "SYS.OBJAUTH$", "GRANTEE#", id);
    sqlite::deleteRows(db, "SYS.USER$", "USER#", id);
}

} // namespace engine::catalog
