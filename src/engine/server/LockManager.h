// Row and table locks of a database's sessions: who holds what, who waits for whom.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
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

// Where one statement began in its session's row lock lists, one mark per table it touched, so
// that a statement that is undone gives back exactly the locks it took.
struct LockMarks {
    struct Mark {
        std::int64_t table = 0;
        std::size_t size = 0;        // entries of the list before the statement
        std::int64_t lastOfBack = 0; // the last row of its final run then (the statement may extend it)
    };
    std::vector<Mark> marks;

    bool empty() const { return marks.empty(); }
    void clear() { marks.clear(); }
};

// Locks live until their session's transaction ends; a lock another session holds is
// reported, never waited for here: the caller first gives up the database mutex, then waits.
// A session's row locks on a table are a list of runs of consecutive row ids in the order taken:
// a statement that changes rows in row id order (a load, a copy, a delete of many rows) holds
// a few entries however many rows it touches, and taking a lock costs no lookup of its own.
// Another session looks a row up in a sorted index of the list, built when it first asks.
class LockManager {
public:
    // Returns the SID that holds the row, or 0 when `sid` now holds it. A lock the session did
    // not hold yet is noted under `marks`, the running statement's.
    int tryLockRow(int sid, const RowKey& key, LockMarks& marks);
    // The SID other than `sid` that holds the row, or 0; takes no lock.
    int otherHolder(int sid, const RowKey& key) const;
    // Returns a SID holding a conflicting mode, or 0 when `sid` now holds `mode` (or stronger).
    int tryLockTable(int sid, std::int64_t table, TableLockMode mode);

    // The statement that took the row locks since `marks` is undone: they go back.
    void releaseSince(int sid, const LockMarks& marks);
    void releaseAll(int sid);   // the transaction of `sid` ended

    // Blocks until the row or table no longer conflicts. Throws ORA-00060 when waiting would
    // close a cycle of waiting sessions, ORA-01013 when `brk` becomes true, ORA-00054 (its
    // "timeout expired") when `until` passes first.
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;
    void waitForRow(int sid, const RowKey& key, const std::atomic<bool>& brk);
    void waitForTable(int sid, std::int64_t table, TableLockMode mode, const std::atomic<bool>& brk,
                      Deadline until = std::nullopt);

    // While an autonomous transaction runs, its caller's transaction waits for it to end: a wait
    // of the autonomous one on its caller's locks closes a cycle.
    void suspendFor(int caller, int autonomous);
    void resume(int caller);

    // Wakes the waiters, so that they look at their break flags.
    void wake();

    bool holdsAny(int sid) const;
    bool isWaiting(int sid) const;   // for V$ views and tests that wait for a waiter

private:
    struct Run {
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    // The rows one transaction holds in one table.
    struct Held {
        int sid = 0;
        std::vector<Run> runs;                        // in the order taken; may overlap
        std::map<std::int64_t, std::int64_t> index;   // first -> last, joined; covers runs[0, indexed)
        std::size_t indexed = 0;
        bool contains(std::int64_t rowid);
    };
    int rowHolder(int sid, const RowKey& key) const;
    int tableConflict(int sid, std::int64_t table, TableLockMode mode) const;
    template <class Blocker>
    void waitWhile(int sid, Blocker blocker, const std::atomic<bool>& brk, Deadline until = std::nullopt);
    bool closesCycle(int sid, int blocker) const;
    void forgetHeld(int sid, std::int64_t table);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // table -> the transactions holding rows of it (few); the index is built under the const
    // lookups, hence mutable
    mutable std::unordered_map<std::int64_t, std::vector<Held>> rows_;
    std::unordered_map<int, std::vector<std::int64_t>> rowTablesBySession_;
    std::unordered_map<std::int64_t, std::map<int, TableLockMode>> tables_;
    std::map<int, int> waitsFor_;   // waiter SID -> the SID it waits for
    std::map<int, int> suspended_;  // caller -> the autonomous transaction it waits for
};

bool compatible(TableLockMode held, TableLockMode wanted);

} // namespace engine::server
