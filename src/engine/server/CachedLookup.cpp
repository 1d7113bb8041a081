// The cached answers and the catalog behind them. Objects behind a database link are always
// looked up: the other database's dictionary may change without this one's generation moving.
#include "engine/server/CachedLookup.h"

#include "engine/server/DatabaseState.h"
#include "engine/server/PlSqlEngine.h"

namespace engine::server {

CachedLookup::CachedLookup(DatabaseState& db, catalog::LookupIdentity identity)
    : db_(db), identity_(std::move(identity)) {
    who_ = identity_.user + '\x1f' + std::to_string(identity_.userId) + '\x1f' + identity_.schema + '\x1f' +
           (identity_.sysdba ? "S" : "N") + (identity_.roles ? "R" : "D") + '\x1f';
}

CachedLookup::~CachedLookup() = default;

catalog::CatalogLookup& CachedLookup::catalog() {
    if (!catalog_) catalog_ = std::make_unique<catalog::CatalogLookup>(db_.connection(), identity_);
    return *catalog_;
}

std::optional<catalog::ObjectInfo> CachedLookup::findObject(const std::string& owner, const std::string& name,
                                                        const std::string& link) {
    if (!link.empty()) return catalog().findObject(owner, name, link);
    auto& objects = db_.lookupCache().objects;
    std::string key = who_ + owner + '\x1f' + name;
    if (auto it = objects.find(key); it != objects.end()) return it->second;
    auto found = catalog().findObject(owner, name, link);
    // A synonym may lead over a link: such an answer is not kept.
    if (!found || found->link.empty()) objects.emplace(std::move(key), found);
    return found;
}

bool CachedLookup::mayAccess(const catalog::ObjectInfo& object, const std::string& privilege) {
    if (!object.link.empty()) return catalog().mayAccess(object, privilege);
    auto& access = db_.lookupCache().access;
    std::string key = who_ + std::to_string(object.objectId) + '\x1f' + privilege;
    if (auto it = access.find(key); it != access.end()) return it->second;
    bool allowed = catalog().mayAccess(object, privilege);
    access.emplace(std::move(key), allowed);
    return allowed;
}

catalog::TableRules CachedLookup::tableRules(std::int64_t objectId) {
    auto& rules = db_.lookupCache().rules;
    if (auto it = rules.find(objectId); it != rules.end()) return it->second;
    catalog::TableRules found = catalog().tableRules(objectId);
    rules.emplace(objectId, found);
    return found;
}

std::optional<OraType> CachedLookup::suppliedFunction(const std::string& package, const std::string& member) {
    PlSqlEngine* engine = db_.plsql();
    return engine ? engine->suppliedFunction(package, member) : std::nullopt;
}

} // namespace engine::server
