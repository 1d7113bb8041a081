// The stored units of one database as compiled, shared by all its sessions: a unit is compiled
// once for the version of it the dictionary holds and read by every session that runs it. A new
// version is a new unit; a session still running the old one keeps it while it runs.
#pragma once

#include "engine/plsql/CompiledUnit.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine::plsql {

class CompiledUnits {
public:
    // The unit under `key` when it was found current at `generation` already.
    std::shared_ptr<const CompiledUnit> atGeneration(const std::string& key, std::int64_t generation);
    // The unit under `key` when it is the compilation of `version` of object `objectId`; it is
    // current at `generation` from now on.
    std::shared_ptr<const CompiledUnit> confirm(const std::string& key, std::int64_t objectId, std::int64_t version,
                                                std::int64_t generation);
    // Keeps `unit` as the compilation of `version`, unless another session kept one for that
    // version first: then that one is returned, so that all sessions run the same unit.
    std::shared_ptr<const CompiledUnit> keep(const std::string& key, std::int64_t objectId, std::int64_t version,
                                             std::int64_t generation, std::shared_ptr<const CompiledUnit> unit);
    void forget(const std::string& key);

private:
    struct Entry {
        std::shared_ptr<const CompiledUnit> unit;
        std::int64_t objectId = 0;
        std::int64_t version = 0;      // PlSqlEngineImpl::unitVersion when compiled
        std::int64_t generation = 0;   // the schema generation it was last found current at
    };
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;   // "OWNER.NAME#TYPE#"
};

} // namespace engine::plsql
