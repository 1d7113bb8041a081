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

} // namespace engine::catalog
