// The statements the server answers itself: transaction control, LOCK TABLE, ALTER SESSION,
// ALTER SYSTEM.
#pragma once

#include "engine/server/LockManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::server {

enum class ControlKind {
    Commit,
    Rollback,
    RollbackToSavepoint,
    Savepoint,
    // COMMIT FORCE / ROLLBACK FORCE: settles an in-doubt distributed transaction by its id.
    ForceInDoubt,
    SetTransaction,
    LockTable,
    AlterSession,
    AlterSystemRestricted,
    AlterSystemSet,
    // Accepted without effect: SET CONSTRAINTS (constraints are checked at once anyway) and
    // ALTER SESSION's parallel modes (statements run serially whatever they say).
    NoEffect,
};

struct Setting {
    std::string name;    // upper-cased
    std::string value;   // without its quotes
    int offset = 0;
};

struct LockedTable {
    std::string owner;   // empty when not written
    std::string name;
    int offset = 0;
};

struct ControlStatement {
    ControlKind kind = ControlKind::Commit;
    std::string name;                 // savepoint; FORCE: the transaction id
    int nameOffset = 0;
    std::vector<LockedTable> tables;  // LOCK TABLE, in the order written
    TableLockMode mode = TableLockMode::Exclusive;
    bool nowait = false;
    std::optional<int> waitSeconds;   // LOCK TABLE ... WAIT n
    bool enable = false;              // ALTER SYSTEM ENABLE|DISABLE RESTRICTED SESSION
    std::vector<Setting> settings;    // ALTER SESSION / SYSTEM SET
};

// Nothing when the text is none of these statements; throws ORA-00905, 00933, 00911 ... with
// the offset for one that is malformed.
std::optional<ControlStatement> parseControlStatement(std::string_view text);

} // namespace engine::server
