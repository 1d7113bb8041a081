// Lock bookkeeping, waits and deadlock detection over the waits-for graph.
#include "engine/server/LockManager.h"

#include "engine/OraError.h"

#include <algorithm>
#include <chrono>

namespace engine::server {

bool compatible(TableLockMode held, TableLockMode wanted) {
    // Oracle's table lock compatibility matrix.
    static const bool table[5][5] = {
        //            RS     RX     S      SRX    X
        /* RS  */ {true, true, true, true, false},
        /* RX  */ {true, true, false, false, false},
        /* S   */ {true, false, true, false, false},
        /* SRX */ {true, false, false, false, false},
        /* X   */ {false, false, false, false, false},
    };
    return table[static_cast<int>(held)][static_cast<int>(wanted)];
}

int LockManager::rowHolder(int sid, const RowKey& key) const {
    if (auto it = rows_.find(key); it != rows_.end() && it->second != sid) return it->second;
    auto table = inserted_.find(key.table);
    if (table == inserted_.end()) return 0;
    auto after = table->second.upper_bound(key.rowid);
    if (after == table->second.begin()) return 0;
    const auto& [first, range] = *std::prev(after);
    return key.rowid <= range.last && range.sid != sid ? range.sid : 0;
}

int LockManager::tableConflict(int sid, std::int64_t table, TableLockMode mode) const {
    auto it = tables_.find(table);
    if (it == tables_.end()) return 0;
    for (const auto& [holder, held] : it->second)
        if (holder != sid && !compatible(held, mode)) return holder;
    return 0;
}

int LockManager::tryLockRow(int sid, const RowKey& key, bool& acquired) {
    std::lock_guard lock(mutex_);
    acquired = false;
    if (int holder = rowHolder(sid, key)) return holder;
    auto [it, inserted] = rows_.emplace(key, sid);
    if (inserted) {
        rowsBySession_[sid].push_back(key);
        acquired = true;
    }
    return 0;
}

int LockManager::otherHolder(int sid, const RowKey& key) const {
    std::lock_guard lock(mutex_);
    return rowHolder(sid, key);
}

int LockManager::tryLockInserted(int sid, const RowKey& key, bool& acquired) {
    std::lock_guard lock(mutex_);
    acquired = false;
    if (int holder = rowHolder(sid, key)) return holder;
    auto& ranges = inserted_[key.table];
    auto after = ranges.upper_bound(key.rowid);
    if (after != ranges.begin()) {
        auto before = std::prev(after);
        if (key.rowid <= before->second.last) return 0;   // already this session's
        if (before->second.sid == sid && before->second.last + 1 == key.rowid) {
            before->second.last = key.rowid;
            if (after != ranges.end() && after->second.sid == sid && after->first == key.rowid + 1) {
                before->second.last = after->second.last;
                ranges.erase(after);
            }
            acquired = true;
            return 0;
        }
    }
    std::int64_t last = key.rowid;
    if (after != ranges.end() && after->second.sid == sid && after->first == key.rowid + 1) {
        last = after->second.last;
        ranges.erase(after);
    }
    ranges.emplace(key.rowid, Inserted{last, sid});
    auto& tables = insertedTablesBySession_[sid];
    if (std::find(tables.begin(), tables.end(), key.table) == tables.end()) tables.push_back(key.table);
    acquired = true;
    return 0;
}

int LockManager::tryLockTable(int sid, std::int64_t table, TableLockMode mode) {
    std::lock_guard lock(mutex_);
    if (int holder = tableConflict(sid, table, mode)) return holder;
    auto& held = tables_[table];
    auto it = held.find(sid);
    if (it == held.end()) held.emplace(sid, mode);
    else if (static_cast<int>(mode) > static_cast<int>(it->second)) it->second = mode;
    return 0;
}

void LockManager::releaseRows(int sid, const std::vector<RowKey>& keys) {
    {
        std::lock_guard lock(mutex_);
        // The session's list keeps the key; releaseAll skips what it no longer holds.
        for (const auto& key : keys)
            if (auto it = rows_.find(key); it != rows_.end() && it->second == sid) rows_.erase(it);
    }
    changed_.notify_all();
}

void LockManager::forgetInserted(int sid, std::int64_t table, std::int64_t first, std::int64_t last) {
    auto t = inserted_.find(table);
    if (t == inserted_.end()) return;
    auto& ranges = t->second;
    auto it = ranges.upper_bound(first);
    if (it != ranges.begin()) --it;
    while (it != ranges.end() && it->first <= last) {
        std::int64_t from = it->first, to = it->second.last;
        if (it->second.sid != sid || to < first) {
            ++it;
            continue;
        }
        it = ranges.erase(it);
        if (from < first) ranges.emplace(from, Inserted{first - 1, sid});
        if (to > last) it = ranges.emplace(last + 1, Inserted{to, sid}).first;
    }
}

void LockManager::releaseInserted(int sid, const std::vector<RowRange>& ranges) {
    {
        std::lock_guard lock(mutex_);
        for (const auto& r : ranges) forgetInserted(sid, r.table, r.first, r.last);
    }
    changed_.notify_all();
}

void LockManager::releaseAll(int sid) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = rowsBySession_.find(sid); it != rowsBySession_.end()) {
            for (const auto& key : it->second)
                if (auto row = rows_.find(key); row != rows_.end() && row->second == sid) rows_.erase(row);
            rowsBySession_.erase(it);
        }
        if (auto it = insertedTablesBySession_.find(sid); it != insertedTablesBySession_.end()) {
            for (std::int64_t table : it->second) {
                auto& ranges = inserted_[table];
                std::erase_if(ranges, [sid](const auto& entry) { return entry.second.sid == sid; });
                if (ranges.empty()) inserted_.erase(table);
            }
            insertedTablesBySession_.erase(it);
        }
        for (auto it = tables_.begin(); it != tables_.end();) {
            it->second.erase(sid);
            it = it->second.empty() ? tables_.erase(it) : std::next(it);
        }
    }
    changed_.notify_all();
}

bool LockManager::holdsAny(int sid) const {
    std::lock_guard lock(mutex_);
    if (auto it = rowsBySession_.find(sid); it != rowsBySession_.end())
        for (const auto& key : it->second)
            if (auto row = rows_.find(key); row != rows_.end() && row->second == sid) return true;
    if (insertedTablesBySession_.count(sid)) return true;
    for (const auto& [table, held] : tables_)
        if (held.count(sid)) return true;
    return false;
}

bool LockManager::isWaiting(int sid) const {
    std::lock_guard lock(mutex_);
    return waitsFor_.count(sid) > 0;
}

bool LockManager::closesCycle(int sid, int blocker) const {
    int at = blocker;
    for (std::size_t steps = 0; steps <= waitsFor_.size() + suspended_.size(); ++steps) {
        if (at == sid) return true;
        if (auto it = waitsFor_.find(at); it != waitsFor_.end()) {
            at = it->second;
        } else if (auto caller = suspended_.find(at); caller != suspended_.end()) {
            at = caller->second;
        } else {
            return false;
        }
    }
    return false;
}

void LockManager::suspendFor(int caller, int autonomous) {
    std::lock_guard lock(mutex_);
    suspended_[caller] = autonomous;
}

void LockManager::resume(int caller) {
    std::lock_guard lock(mutex_);
    suspended_.erase(caller);
}

template <class Blocker>
void LockManager::waitWhile(int sid, Blocker blocker, const std::atomic<bool>& brk) {
    std::unique_lock lock(mutex_);
    struct Leave {
        std::map<int, int>& waits;
        int sid;
        ~Leave() { waits.erase(sid); }
    } leave{waitsFor_, sid};
    for (;;) {
        if (brk.load()) throw oraError(1013);
        int holder = blocker();
        if (holder == 0) return;
        // The session whose wait would close the cycle is the one told of the deadlock.
        if (closesCycle(sid, holder)) throw oraError(60);
        waitsFor_[sid] = holder;
        // The timeout only guards against a missed wake-up; releases and breaks notify.
        changed_.wait_for(lock, std::chrono::milliseconds(200));
    }
}

void LockManager::waitForRow(int sid, const RowKey& key, const std::atomic<bool>& brk) {
    waitWhile(sid, [&] { return rowHolder(sid, key); }, brk);
}

void LockManager::waitForTable(int sid, std::int64_t table, TableLockMode mode, const std::atomic<bool>& brk) {
    waitWhile(sid, [&] { return tableConflict(sid, table, mode); }, brk);
}

void LockManager::wake() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

} // namespace engine::server
