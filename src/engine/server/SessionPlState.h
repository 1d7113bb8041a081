// What PL/SQL keeps for one session between calls: the blocks it ran, package state, embedded
// SQL compiled again after DDL and the built-in packages' session slots. Stored units are
// compiled once for all sessions (CompiledUnits).
#pragma once

#include "engine/plsql/CompiledUnit.h"
#include "engine/plsql/ExecEnvironment.h"
#include "engine/plsql/PreparedStatements.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine::plsql {

// An anonymous block as checked for one text, user, schema and set of bind types.
struct CachedBlock {
    std::shared_ptr<const CompiledUnit> unit;
    std::int64_t generation = 0;                // the schema generation it was checked against
};

struct SessionPlState {
    // What the session's collections take, against the database's pga_aggregate_limit.
    std::shared_ptr<PlMemoryAccount> memory;
    // Blocks this session ran: a client calling the same block again and again (a package
    // function read line by line) skips the checker while the schema stands still.
    std::map<std::string, CachedBlock> blocks;
    std::map<std::string, PackageInstance> packages;      // "OWNER.NAME"
    // RESET_PACKAGE was called: the instances go once the client's call has ended.
    bool resetPackages = false;
    int eventTriggerDepth = 0;                            // DDL triggers running DDL that fires them again
    PreparedStatements prepared;
    std::map<std::string, std::shared_ptr<void>> builtinSlots;
    std::set<std::string> loading;                        // units being compiled now (recursion guard)
    // Tables whose row triggers run now (OBJ# -> "OWNER.NAME"): their SQL may not touch them.
    std::map<std::int64_t, std::string> mutating;
    int triggerDepth = 0;                                 // DML fired from inside triggers
};

} // namespace engine::plsql
