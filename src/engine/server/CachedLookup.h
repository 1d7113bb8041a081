// Name lookups of the SQL compiler answered from what the dictionary said before, as long as no
// DDL changed it, so that a statement with literals in it does not query the catalog again.
#pragma once

#include "engine/catalog/CatalogLookup.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine::server {

class DatabaseState;

// What the dictionary answered, kept per schema generation (DatabaseState clears it with every
// DDL). Statement lock held for every use.
struct LookupCache {
    std::unordered_map<std::string, std::optional<catalog::ObjectInfo>> objects;
    std::unordered_map<std::string, bool> access;
    std::unordered_map<std::int64_t, catalog::TableRules> rules;
    // The ids of users by name (definer's rights ask on every call of stored code), none for no
    // such user; and the stored units looked for and not found (a call of a function tries the
    // procedure of that name first), by owner, name and type.
    std::unordered_map<std::string, std::optional<std::int64_t>> userIds;
    std::unordered_set<std::string> missingUnits;
    void clear() {
        objects.clear();
        access.clear();
        rules.clear();
        userIds.clear();
        missingUnits.clear();
    }
};

class CachedLookup : public catalog::SchemaLookup {
public:
    CachedLookup(DatabaseState& db, catalog::LookupIdentity identity);
    ~CachedLookup() override;

    std::string currentUser() const override { return identity_.user; }
    std::string currentSchema() const override { return identity_.schema; }
    std::optional<catalog::ObjectInfo> findObject(const std::string& owner, const std::string& name,
                                              const std::string& link = {}) override;
    bool mayAccess(const catalog::ObjectInfo& object, const std::string& privilege) override;
    bool hasTriggers(std::int64_t objectId) override { return tableRules(objectId).hasTriggers; }
    catalog::TableRules tableRules(std::int64_t objectId) override;
    std::string returnTypeOf(std::int64_t objectId, const std::string& member) override {
        return catalog().returnTypeOf(objectId, member);
    }
    std::optional<OraType> suppliedFunction(const std::string& package, const std::string& member) override;
    // INDEX hints are rare: asked of the dictionary each time.
    std::optional<catalog::IndexInfo> findIndex(std::int64_t tableId, const std::string& name) override {
        return catalog().findIndex(tableId, name);
    }

private:
    catalog::CatalogLookup& catalog();   // made at the first question the cache cannot answer

    DatabaseState& db_;
    catalog::LookupIdentity identity_;
    std::string who_;   // the identity as part of a cache key
    std::unique_ptr<catalog::CatalogLookup> catalog_;
};

} // namespace engine::server
