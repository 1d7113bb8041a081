// ATTACH of link targets under stable aliases (one per file).
#include "engine/server/LinkAttachments.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::server {

std::string LinkAttachments::aliasFor(const std::string& path) {
    if (auto it = aliases_.find(path); it != aliases_.end()) return it->second;
    std::string alias = "LINK" + std::to_string(aliases_.size() + 1);
    sqlite::SqliteStatement attach(db_, "ATTACH DATABASE ?1 AS \"" + alias + "\"");
    attach.bind(1, path).run();
    aliases_.emplace(path, alias);
    return alias;
}

} // namespace engine::server
