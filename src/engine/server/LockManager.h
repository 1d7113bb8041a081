// Row and table locks of a database's sessions: who holds what, who waits for whom.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::server {

enum class TableLockMode { RowShare, RowExclusive, Share, ShareRowExclusive, Exclusive };

// A table is named by its object number (DatabaseState::tableKey: OBJ#, or a negative number
// for an SQLite table outside the dictionary).
struct RowKey {
    std::int64_t table = 0;
    std::int64_t rowid = 0;
    bool operator==(const RowKey&) const = default;
};

struct RowKeyHash {
    std::size_t operator()(const RowKey& k) const noexcept {
        // Unsigned arithmetic wraps; a link's large row ids would overflow a signed product.
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.rowid) * 1000003u ^ static_cast<std::uint64_t>(k.table));
    }
};

// Consecutive rows one statement inserted: locked and given back as one.
struct RowRange {
    std::int64_t table = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// Locks live until their session's transaction ends; a lock another session holds is
// reported, never waited for here: the caller first gives up the database mutex, then waits.
// Rows a session inserted are kept as ranges of row ids, so that a long loading transaction
// holds a few entries rather than one per row.
class LockManager {
public:
    // Returns the SID that holds the row, or 0 when `sid` now holds it. `acquired` tells
    // whether the lock is new (so that a failed statement can give it back).
    int tryLockRow(int sid, const RowKey& key, bool& acquired);
    // The same for a row `sid` has just inserted; a new lock joins the session's range of rows
    // just before it.
    int tryLockInserted(int sid, const RowKey& key, bool& acquired);
    // The SID other than `sid` that holds the row, or 0; takes no lock.
    int otherHolder(int sid, const RowKey& key) const;
    // Returns a SID holding a conflicting mode, or 0 when `sid` now holds `mode` (or stronger).
    int tryLockTable(int sid, std::int64_t table, TableLockMode mode);

    void releaseRows(int sid, const std::vector<RowKey>& keys);
    void releaseInserted(int sid, const std::vector<RowRange>& ranges);
    void releaseAll(int sid);   // the transaction of `sid` ended

    // Blocks until the row or table no longer conflicts. Throws ORA-00060 when waiting would
    // close a cycle of waiting sessions, ORA-01013 when `brk` becomes true.
    void waitForRow(int sid, const RowKey& key, const std::atomic<bool>& brk);
    void waitForTable(int sid, std::int64_t table, TableLockMode mode, const std::atomic<bool>& brk);

    // While an autonomous transaction runs, its caller's transaction waits for it to end: a wait
    // of the autonomous one on its caller's locks closes a cycle.
    void suspendFor(int caller, int autonomous);
    void resume(int caller);

    // Wakes the waiters, so that they look at their break flags.
    void wake();

    bool holdsAny(int sid) const;
    bool isWaiting(int sid) const;   // for V$ views and tests that wait for a waiter

private:
    struct Inserted {
        std::int64_t last = 0;
        int sid = 0;
    };
    int rowHolder(int sid, const RowKey& key) const;
    int tableConflict(int sid, std::int64_t table, TableLockMode mode) const;
    template <class Blocker> void waitWhile(int sid, Blocker blocker, const std::atomic<bool>& brk);
    bool closesCycle(int sid, int blocker) const;
    void forgetInserted(int sid, std::int64_t table, std::int64_t first, std::int64_t last);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<RowKey, int, RowKeyHash> rows_;
    std::unordered_map<int, std::vector<RowKey>> rowsBySession_;
    // table -> first row id of a range -> its last row id and holder
    std::unordered_map<std::int64_t, std::map<std::int64_t, Inserted>> inserted_;
    std::unordered_map<int, std::vector<std::int64_t>> insertedTablesBySession_;
    std::unordered_map<std::int64_t, std::map<int, TableLockMode>> tables_;
    std::map<int, int> waitsFor_;   // waiter SID -> the SID it waits for
    std::map<int, int> suspended_;  // caller -> the autonomous transaction it waits for
};

bool compatible(TableLockMode held, TableLockMode wanted);

} // namespace engine::server
