// Name resolution and visibility over the catalog, as one session sees it.
#pragma once

#include "engine/catalog/Privileges.h"
#include "engine/catalog/SchemaLookup.h"

#include <functional>
#include <string>

struct sqlite3;

namespace engine::catalog {

// Who is asking, and how a database link's HOST becomes an attached schema alias.
struct LookupIdentity {
    std::string user;
    std::int64_t userId = 0;
    std::string schema;
    bool sysdba = false;
    bool roles = true;   // false: direct grants only (a job's session)
    // HOST of a link -> the alias of the attached database; throws ORA-12154.
    std::function<std::string(const std::string& host)> openLink;
    // Compiles an INVALID view again before a statement uses it; throws its compile error.
    // Without it an INVALID view is used as it stands.
    std::function<void(std::int64_t viewId)> recompileView;
};

class CatalogLookup : public SchemaLookup {
public:
    CatalogLookup(sqlite3* db, LookupIdentity identity);

    std::string currentUser() const override { return identity_.user; }
    std::string currentSchema() const override { return identity_.schema; }
    std::optional<ObjectInfo> findObject(const std::string& owner, const std::string& name,
                                              const std::string& link = {}) override;
    bool mayAccess(const ObjectInfo& object, const std::string& privilege) override;
    bool hasTriggers(std::int64_t objectId) override;
    std::optional<IndexInfo> findIndex(std::int64_t tableId, const std::string& name) override;
    std::string returnTypeOf(std::int64_t objectId, const std::string& member) override;
    TableRules tableRules(std::int64_t objectId) override;

    Privileges& privileges() { return privileges_; }

    // True for the SYS objects every user sees (ALL_*, USER_*, DUAL).
    static bool isPublicDictionaryName(const std::string& name);

private:
    // `alias` is "main" or an attached link target; `depth` guards synonym loops.
    std::optional<ObjectInfo> resolve(const std::string& alias, const std::string& owner, const std::string& name,
                                           const std::string& defaultSchema, const std::string& userForSynonyms,
                                           int depth);
    std::optional<ObjectInfo> objectIn(const std::string& alias, const std::string& owner, const std::string& name,
                                            std::int64_t& synonymId);
    std::optional<ObjectInfo> followSynonym(const std::string& alias, std::int64_t synonymId,
                                                 const std::string& userForSynonyms, int depth);
    std::optional<ObjectInfo> findRemote(const std::string& owner, const std::string& name, const std::string& link);
    void loadColumns(const std::string& alias, ObjectInfo& object);
    void loadRowidKey(ObjectInfo& table);
    // Who is checked: the session's rights user, or a link's user on the linked database.
    struct Grantee {
        const std::string& user;
        std::int64_t userId;
        bool sysdba;
        Privileges& privileges;
    };
    static bool visible(const ObjectInfo& object, Grantee grantee);
    static bool mayAccess(const ObjectInfo& object, const std::string& privilege, Grantee grantee);
    // The user a link connects as, on the database attached as `alias`: its USER#, after the
    // checks of a logon (ORA-01017, ORA-01045).
    std::int64_t linkLogon(const std::string& alias, const std::string& user, const std::optional<std::string>& password);
    // A local view left INVALID is compiled again (ORA-04063 when it does not compile).
    void validateView(ObjectInfo& view);

    sqlite3* db_;
    LookupIdentity identity_;
    Privileges privileges_;
};

// An enabled trigger of a table or view, as the server fires it.
struct TriggerName {
    std::int64_t objectId = 0;
    std::string owner;
    std::string name;
};

// The enabled triggers on `tableId` in the order they fire: after those they FOLLOW, else oldest first.
std::vector<TriggerName> enabledTriggersOn(sqlite3* db, std::int64_t tableId);

// The engine's type for a catalog type name (VARCHAR2, NUMBER, LONG RAW, ...).
OraType oraTypeFromName(const std::string& typeName);

} // namespace engine::catalog
