// Authentication as Oracle 7 to 10 did it: user names and passwords without regard to case.
#include "engine/server/Logon.h"

#include "engine/OraError.h"
#include "engine/catalog/Accounts.h"
#include "engine/catalog/CatalogSchema.h"
#include "engine/catalog/Privileges.h"
#include "engine/server/DatabaseState.h"

#include <algorithm>
#include <cctype>

namespace engine::server {

namespace {

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string normalName(const std::string& name) {
    std::string n = name;
    // A quoted name keeps its case; an unquoted one is upper-cased.
    if (n.size() >= 2 && n.front() == '"' && n.back() == '"') return n.substr(1, n.size() - 2);
    n.erase(0, n.find_first_not_of(" \t"));
    n.erase(n.find_last_not_of(" \t") + 1);
    return upper(std::move(n));
}

} // namespace

LogonIdentity authenticate(DatabaseState& db, const std::string& user, const std::string& password, LogonMode mode) {
    StatementLock lock(db, nullptr);
    sqlite3* conn = db.connection();
    std::string name = normalName(user);
    auto account = name.empty() ? std::nullopt : catalog::findAccount(conn, name);
    if (!account || !account->password || upper(*account->password) != upper(password)) throw oraError(1017);
    std::int64_t userId = account->userId;

    bool sysdba = mode == LogonMode::SysDba || userId == catalog::kSysUserId;
    if (sysdba && userId != catalog::kSysUserId && !catalog::grantedSysdba(conn, userId)) throw oraError(1031);
    if (sysdba) return LogonIdentity{"SYS", catalog::kSysUserId, true};

    catalog::Privileges privileges(conn, userId, false);
    // Held directly, through a role such as CONNECT, or through PUBLIC.
    if (!privileges.hasSystemPrivilege("CREATE SESSION")) throw oraError(1045, name);
    if (db.restricted() && !privileges.hasSystemPrivilege("RESTRICTED SESSION")) throw oraError(1035);
    return LogonIdentity{name, userId, false};
}

} // namespace engine::server
