#include "engine/server/CompiledUnits.h"

namespace engine::plsql {

std::shared_ptr<const CompiledUnit> CompiledUnits::atGeneration(const std::string& key, std::int64_t generation) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.generation == generation ? it->second.unit : nullptr;
}

std::shared_ptr<const CompiledUnit> CompiledUnits::confirm(const std::string& key, std::int64_t objectId,
                                                           std::int64_t version, std::int64_t generation) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end() || it->second.objectId != objectId || it->second.version != version) return nullptr;
    it->second.generation = generation;
    return it->second.unit;
}

std::shared_ptr<const CompiledUnit> CompiledUnits::keep(const std::string& key, std::int64_t objectId,
                                                        std::int64_t version, std::int64_t generation,
                                                        std::shared_ptr<const CompiledUnit> unit) {
    std::lock_guard lock(mutex_);
    Entry& entry = entries_[key];
    if (entry.unit && entry.objectId == objectId && entry.version == version) return entry.unit;
    entry = Entry{std::move(unit), objectId, version, generation};
    return entry.unit;
}

void CompiledUnits::forget(const std::string& key) {
    std::lock_guard lock(mutex_);
    entries_.erase(key);
}

} // namespace engine::plsql
