// What a user may do, read from the grants in the catalog: system privileges, roles, object grants.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

struct sqlite3;

namespace engine::catalog {

// Reads the catalog of the database attached as `alias` ("main": the local one); meant to live
// for one statement or call, as grants may change between them.
class Privileges {
public:
    // Without `roles`, only what is granted to the user itself or to PUBLIC counts.
    Privileges(sqlite3* db, std::int64_t userId, bool sysdba, bool roles = true, std::string alias = "main");

    // SYS, SYSDBA, or the DBA role (which holds every system privilege).
    bool isDba();
    // Held directly, through a role (also through PUBLIC), or by being DBA.
    bool hasSystemPrivilege(const std::string& privilege);
    bool holdsRole(const std::string& role);
    // `privilege` empty: any privilege at all on the object.
    bool hasObjectPrivilege(std::int64_t objectId, const std::string& privilege = {});

private:
    const std::set<std::int64_t>& grantees();   // the user, PUBLIC and every role held
    std::string granteeList();
    std::string table(const char* name) const;

    sqlite3* db_;
    std::string alias_;
    std::int64_t userId_;
    bool sysdba_;
    bool roles_;
    std::optional<std::set<std::int64_t>> grantees_;
    std::optional<bool> dba_;
};

} // namespace engine::catalog
