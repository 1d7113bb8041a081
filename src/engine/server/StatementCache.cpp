// The compiled-statement cache; bounded by dropping everything, since DDL clears it anyway.
#include "engine/server/StatementCache.h"

namespace engine::server {

namespace {
constexpr std::size_t kMaxEntries = 2000;
}

std::string StatementCache::key(std::string_view text, const BindSet& binds, const std::string& user,
                                const std::string& schema, const std::string& nlsDateFormat) {
    std::string k;
    k.reserve(text.size() + user.size() + schema.size() + nlsDateFormat.size() + 16 * binds.all().size() + 8);
    k.append(user).append(1, '\x1f').append(schema).append(1, '\x1f').append(nlsDateFormat).append(1, '\x1f');
    for (const auto& b : binds.all()) {
        k.append(b.name).append(1, '=');
        // Every type's number fits one byte; it only has to tell the types apart.
        k.append(1, static_cast<char>('0' + static_cast<int>(b.type))).append(1, ',');
    }
    k.append(1, '\x1f').append(text);
    return k;
}

std::shared_ptr<const sql::CompiledStatement> StatementCache::find(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

void StatementCache::store(const std::string& key, std::shared_ptr<const sql::CompiledStatement> statement) {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kMaxEntries) entries_.clear();
    entries_[key] = std::move(statement);
}

void StatementCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace engine::server
