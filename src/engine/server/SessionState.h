// Everything the server keeps about one logged-on session: identity, settings, transaction,
// the statement running now, statistics and server output.
#pragma once

#include "engine/Database.h"
#include "engine/OraError.h"
#include "engine/server/LockManager.h"
#include "engine/builtins/NlsSettings.h"
#include "engine/builtins/SessionContexts.h"
#include "engine/plsql/builtins/OutputBuffer.h"

#include <array>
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
struct LoggedError;

// A change seen by the pre-update hook: what undoes it.
struct UndoEntry {
    std::int64_t table = 0;             // DatabaseState::tableKey of the changed table
    char op = 'I';                      // I (rows rowid..lastRowid inserted), U, D
    std::int64_t rowid = 0;             // the row as it is after the change (I, U) or was (D)
    std::int64_t lastRowid = 0;         // I: the last of consecutive rows inserted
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
    std::vector<UndoEntry> changes;
    LockMarks lockMarks;   // where the statement's row locks begin
    std::optional<LockConflict> conflict;

    // Takes `mode` on the row's table, then the row itself; false, with the conflict recorded,
    // when another session holds either.
    bool lockRow(LockManager& locks, int sid, const RowKey& key, TableLockMode mode) {
        // A statement changing many rows of a table asks for the table's mode once (and for the
        // mode of the table's key values once).
        if (!holdsTable(sid, key.table, mode)) {
            if (int holder = locks.tryLockTable(sid, key.table, mode)) {
                conflict = LockConflict{holder, true, RowKey{key.table, 0}, mode};
                return false;
            }
            tableHeld(sid, key.table, mode);
        }
        if (int holder = locks.tryLockRow(sid, key, lockMarks)) {
            conflict = LockConflict{holder, false, key, mode};
            return false;
        }
        return true;
    }

    // The statement is undone: the row locks it took go back.
    void releaseLocks(LockManager& locks, int sid) {
        locks.releaseSince(sid, lockMarks);
        lockMarks.clear();
    }

    // The locks were given back another way (the transaction ended): nothing left to give back.
    void forgetLocks() {
        lockMarks.clear();
        tableLocked_.fill(TableLocked{});
    }

    void clear() {
        recording = false;
        changes.clear();
        lockMarks.clear();
        tableLocked_.fill(TableLocked{});
        conflict.reset();
    }

    // The statement took `mode` on the table itself: its rows need not ask again.
    void tableHeld(int sid, std::int64_t table, TableLockMode mode) {
        if (tableLocked_[0].sid != sid || tableLocked_[0].table != table) tableLocked_[1] = tableLocked_[0];
        tableLocked_[0] = TableLocked{sid, table, mode};
    }

private:
    bool holdsTable(int sid, std::int64_t table, TableLockMode mode) const {
        for (const auto& held : tableLocked_)
            if (held.sid == sid && held.sid != 0 && held.table == table && static_cast<int>(held.mode) >= static_cast<int>(mode))
                return true;
        return false;
    }

    struct TableLocked {
        int sid = 0;
        std::int64_t table = 0;
        TableLockMode mode = TableLockMode::RowShare;
    };
    // The two tables asked for last: a changed row's table and the space of its key values.
    std::array<TableLocked, 2> tableLocked_{};
};

// Counters behind V$SESS_IO; plausible rather than exact.
struct IoStatistics {
    std::int64_t blockGets = 0;
    std::int64_t consistentGets = 0;
    std::int64_t physicalReads = 0;
    std::int64_t blockChanges = 0;
    std::int64_t consistentChanges = 0;
};

// A transaction: its undo, savepoints and locks. A session runs one at a time; an autonomous
// transaction sets its caller's aside until it ends.
struct TransactionState {
    // Whose locks and SYS.UNDO$ rows these are: the SID, or for an autonomous transaction a
    // number of its own below zero.
    int txId = 0;
    // An autonomous transaction begun inside a SQL statement of its caller (a trigger, a function
    // in a query): its changes are recorded in the statement's work, never waited for.
    bool insideSql = false;
    // Undo is numbered from 1 in each transaction; the newest entries are kept in
    // memory, older ones in SYS.UNDO$ (written before any SQLite commit makes their changes
    // durable, or when memory holds too much).
    bool inTransaction = false;
    std::vector<UndoEntry> undo;          // entries undoSeq - undo.size() .. undoSeq - 1
    std::int64_t undoSeq = 1;             // the number of the next entry
    std::int64_t undoInTable = 0;         // the highest number written to SYS.UNDO$
    std::size_t undoBytes = 0;            // about what `undo` takes
    std::int64_t undoSealedBelow = 0;     // entries numbered below it may not grow: a mark lies after them
    std::vector<std::pair<std::string, std::int64_t>> savepoints;   // name, first undo number after it
    // SQLite threw away work of this transaction that was not yet durable (a disk error, a full
    // disk): the transaction is over and says so at the next call. While what earlier commits
    // made durable of it could not be undone yet (`lostUndoLeft`), every call but a rollback
    // keeps failing.
    std::optional<OraError> lost;
    bool lostUndoLeft = false;

    bool hasUndo() const { return undoSeq > 1; }
    void resetTransaction() {
        inTransaction = false;
        undo.clear();
        undoSeq = 1;
        undoInTable = 0;
        undoBytes = 0;
        undoSealedBelow = 0;
        savepoints.clear();
    }
    // Where a later rollback to here starts; entries before it no longer grow.
    std::int64_t undoMark() {
        undoSealedBelow = undoSeq;
        return undoSeq;
    }
};

class SessionState : public TransactionState {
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

    // The transactions of callers of running autonomous units, outermost first: their undo is
    // spilled with every group commit like the running one's.
    std::vector<TransactionState*> suspended;
    std::map<std::int64_t, Value> currval;                           // sequence OBJ# -> CURRVAL

    std::string nlsDateFormat = "DD-MON-RR";
    // PLSQL_CCFLAGS of ALTER SESSION; unset, the system's value holds.
    std::optional<std::string> plsqlCcflags;
    // The other NLS settings (its dateFormat follows nlsDateFormat, which the tool sets itself).
    builtins::NlsSettings nls;
    plsql::OutputBuffer output;
    // DBMS_SESSION's client identifier and application contexts.
    builtins::SessionContexts contexts;

    // Calls on one session are serialized; a break comes from any thread without this lock.
    // Recursive: a PL/SQL block's own SQL is a call inside the block's call.
    std::recursive_mutex callMutex;
    int callDepth = 0;
    std::atomic<bool> callActive{false};
    std::atomic<bool> breakRequested{false};
    std::chrono::steady_clock::time_point lastCallChange = std::chrono::steady_clock::now();

    StatementWork work;
    // LOG ERRORS rows of the running DML statement and of the statements its triggers and
    // functions run, written once it has ended (null outside a DML statement).
    std::vector<LoggedError>* loggedErrors = nullptr;
    IoStatistics io;
    std::set<QueryCursor*> openCursors;
    // Views being compiled again on their first use, innermost last: a view met again while it
    // is compiled has a circular definition.
    std::vector<std::int64_t> viewsRecompiling;
};

} // namespace engine::server
