// Everything the server keeps about one logged-on session: identity, settings, transaction,
// the statement running now, statistics and server output.
#pragma once

#include "engine/Database.h"
#include "engine/server/LockManager.h"
#include "engine/builtins/NlsSettings.h"
#include "engine/plsql/builtins/OutputBuffer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine::server {

class DatabaseState;
class QueryCursor;

// A change seen by the pre-update hook, kept until the statement succeeds.
struct PendingChange {
    std::string table;
    char op = 'I';                      // I, U, D
    std::int64_t rowid = 0;             // the row as it is after the change (I, U) or was (D)
    std::vector<unsigned char> oldRow;  // U, D: old rowid then the old column values, packed
};

// A lock another session holds on what the running statement tried to change.
struct LockConflict {
    int holder = 0;
    bool isTable = false;
    RowKey row;
    TableLockMode mode = TableLockMode::RowExclusive;
};

// Per statement: what the hooks collected while SQLite ran it.
struct StatementWork {
    bool recording = false;
    std::vector<PendingChange> changes;
    std::vector<RowKey> acquiredRows;
    std::optional<LockConflict> conflict;

    // Takes `mode` on the row's table, then the row itself; false, with the conflict recorded,
    // when another session holds either. A new row lock is remembered for giving back.
    bool lockRow(LockManager& locks, int sid, const RowKey& key, TableLockMode mode) {
        if (int holder = locks.tryLockTable(sid, key.table, mode)) {
            conflict = LockConflict{holder, true, RowKey{key.table, 0}, mode};
            return false;
        }
        bool acquired = false;
        if (int holder = locks.tryLockRow(sid, key, acquired)) {
            conflict = LockConflict{holder, false, key, mode};
            return false;
        }
        if (acquired) acquiredRows.push_back(key);
        return true;
    }

    void clear() {
        recording = false;
        changes.clear();
        acquiredRows.clear();
        conflict.reset();
    }
};

// Counters behind V$SESS_IO; plausible rather than exact.
struct IoStatistics {
    std::int64_t blockGets = 0;
    std::int64_t consistentGets = 0;
    std::int64_t physicalReads = 0;
    std::int64_t blockChanges = 0;
    std::int64_t consistentChanges = 0;
};

class SessionState {
public:
    SessionState(Database& database, DatabaseState& db) : database(database), db(db) {}

    Database& database;
    DatabaseState& db;
    Session* owner = nullptr;            // the public object that wraps this state
    // A session keeps its database open, whoever else lets go of it.
    std::shared_ptr<Database> keepOpen;

    int sid = 0;
    int serial = 1;
    std::string user;                     // upper-cased logon user (SYS for SYSDBA)
    std::int64_t userId = 0;
    std::string schema;                   // CURRENT_SCHEMA
    bool sysdba = false;
    // While stored code runs: its owner, whose rights (privileges, name resolution, grantor)
    // the code has. USER and V$SESSION still show the logon user.
    struct Definer {
        std::string user;
        std::int64_t userId = 0;
    };
    std::optional<Definer> definer;
    const std::string& rightsUser() const { return definer ? definer->user : user; }
    std::int64_t rightsUserId() const { return definer ? definer->userId : userId; }
    bool rightsSysdba() const { return definer ? definer->user == "SYS" : sysdba; }
    // A job's session works with its owner's direct grants only: roles are not enabled in it.
    bool rolesEnabled = true;
    ClientInfo client;
    double logonTime = 0;                 // Julian day

    std::string nlsDateFormat = "DD-MON-RR";
    // The other NLS settings (its dateFormat follows nlsDateFormat, which the tool sets itself).
    builtins::NlsSettings nls;
    plsql::OutputBuffer output;

    // Calls on one session are serialized; a break comes from any thread without this lock.
    // Recursive: a PL/SQL block's own SQL is a call inside the block's call.
    std::recursive_mutex callMutex;
    int callDepth = 0;
    std::atomic<bool> callActive{false};
    std::atomic<bool> breakRequested{false};
    std::chrono::steady_clock::time_point lastCallChange = std::chrono::steady_clock::now();

    // Transaction.
    bool inTransaction = false;
    std::int64_t nextUndoSeq = 1;
    std::vector<std::pair<std::string, std::int64_t>> savepoints;   // name, first undo seq after it
    std::map<std::int64_t, Value> currval;                           // sequence OBJ# -> CURRVAL

    StatementWork work;
    IoStatistics io;
    std::set<QueryCursor*> openCursors;
    // Views being compiled again on their first use, innermost last: a view met again while it
    // is compiled has a circular definition.
    std::vector<std::int64_t> viewsRecompiling;
};

} // namespace engine::server
