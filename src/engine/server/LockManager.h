// Row and table locks of a database's sessions: who holds what, who waits for whom.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine::server {

enum class TableLockMode { RowShare, RowExclusive, Share, ShareRowExclusive, Exclusive };

struct RowKey {
    std::string table;   // the SQLite table name ("PLOM.PR107PAR")
    std::int64_t rowid = 0;
    auto operator<=>(const RowKey&) const = default;
};

// Locks live until their session's transaction ends; a lock another session holds is
// reported, never waited for here: the caller first gives up the database mutex, then waits.
class LockManager {
public:
    // Returns the SID that holds the row, or 0 when `sid` now holds it. `acquired` tells
    // whether the lock is new (so that a failed statement can give it back).
    int tryLockRow(int sid, const RowKey& key, bool& acquired);
    // Returns a SID holding a conflicting mode, or 0 when `sid` now holds `mode` (or stronger).
    int tryLockTable(int sid, const std::string& table, TableLockMode mode);

    void releaseRows(int sid, const std::vector<RowKey>& keys);
    void releaseAll(int sid);   // the transaction of `sid` ended

    // Blocks until the row or table no longer conflicts. Throws ORA-00060 when waiting would
    // close a cycle of waiting sessions, ORA-01013 when `brk` becomes true.
    void waitForRow(int sid, const RowKey& key, const std::atomic<bool>& brk);
    void waitForTable(int sid, const std::string& table, TableLockMode mode, const std::atomic<bool>& brk);

    // Wakes the waiters, so that they look at their break flags.
    void wake();

    bool holdsAny(int sid) const;
    bool isWaiting(int sid) const;   // for V$ views and tests that wait for a waiter

private:
    int rowHolder(int sid, const RowKey& key) const;
    int tableConflict(int sid, const std::string& table, TableLockMode mode) const;
    template <class Blocker> void waitWhile(int sid, Blocker blocker, const std::atomic<bool>& brk);
    bool closesCycle(int sid, int blocker) const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<RowKey, int> rows_;
    std::map<int, std::set<RowKey>> rowsBySession_;
    std::map<std::string, std::map<int, TableLockMode>> tables_;
    std::map<int, int> waitsFor_;   // waiter SID -> the SID it waits for
};

bool compatible(TableLockMode held, TableLockMode wanted);

} // namespace engine::server
