// Remote databases reached through database links, attached to the local SQLite connection.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {
class Database;
}

namespace engine::server {

// Used with the statement lock held and outside the group transaction, so that no commit spans
// two files (the caller commits the group first).
class LinkAttachments {
public:
    void attach(sqlite3* db) { db_ = db; }
    bool isAttached(const std::string& path) const { return aliases_.count(path) > 0; }
    // The schema alias under which the file at `path` is attached, attaching it on first use.
    std::string aliasFor(const std::string& path);
    // The linked database stays open (and so seeded and recovered) while this one is.
    void keepOpen(std::shared_ptr<Database> database) { open_.push_back(std::move(database)); }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> aliases_;
    std::vector<std::shared_ptr<Database>> open_;
};

} // namespace engine::server
