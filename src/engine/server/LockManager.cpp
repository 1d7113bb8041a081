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

bool LockManager::Held::contains(std::int64_t rowid) {
    // The final run may have grown since it was indexed: it is joined in again.
    for (std::size_t i = indexed == 0 ? 0 : indexed - 1; i < runs.size(); ++i) {
        std::int64_t first = runs[i].first, last = runs[i].last;
        auto it = index.upper_bound(first);
        if (it != index.begin()) {
            auto before = std::prev(it);
            if (before->second >= first - 1) {
                first = before->first;
                last = std::max(last, before->second);
                it = index.erase(before);
            }
        }
        while (it != index.end() && it->first <= last + 1) {
            last = std::max(last, it->second);
            it = index.erase(it);
        }
        index.emplace_hint(it, first, last);
    }
    indexed = runs.size();
    auto after = index.upper_bound(rowid);
    return after != index.begin() && rowid <= std::prev(after)->second;
}

int LockManager::rowHolder(int sid, const RowKey& key) const {
    auto table = rows_.find(key.table);
    if (table == rows_.end()) return 0;
    for (Held& held : table->second)
        if (held.sid != sid && held.contains(key.rowid)) return held.sid;
    return 0;
}

int LockManager::tableConflict(int sid, std::int64_t table, TableLockMode mode) const {
    auto it = tables_.find(table);
    if (it == tables_.end()) return 0;
    for (const auto& [holder, held] : it->second)
        if (holder != sid && !compatible(held, mode)) return holder;
    return 0;
}

int LockManager::tryLockRow(int sid, const RowKey& key, LockMarks& marks) {
    std::lock_guard lock(mutex_);
    auto& holders = rows_[key.table];
    Held* own = nullptr;
    for (Held& held : holders) {
        if (held.sid == sid) own = &held;
        else if (held.contains(key.rowid)) return held.sid;
    }
    if (!own) {
        own = &holders.emplace_back();
        own->sid = sid;
        rowTablesBySession_[sid].push_back(key.table);
    }
    auto& runs = own->runs;
    bool marked = false;
    for (const auto& mark : marks.marks)
        if (mark.table == key.table) {
            marked = true;
            break;
        }
    if (!marked) marks.marks.push_back({key.table, runs.size(), runs.empty() ? 0 : runs.back().last});
    if (!runs.empty()) {
        Run& back = runs.back();
        if (key.rowid >= back.first && key.rowid <= back.last) return 0;
        if (key.rowid == back.last + 1) {
            back.last = key.rowid;
            return 0;
        }
    }
    // A row held from before lands in the list again: a statement undone gives back only its own entry.
    runs.push_back(Run{key.rowid, key.rowid});
    return 0;
}

int LockManager::otherHolder(int sid, const RowKey& key) const {
    std::lock_guard lock(mutex_);
    return rowHolder(sid, key);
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

void LockManager::forgetHeld(int sid, std::int64_t table) {
    if (auto it = rows_.find(table); it != rows_.end()) {
        std::erase_if(it->second, [sid](const Held& held) { return held.sid == sid; });
        if (it->second.empty()) rows_.erase(it);
    }
}

void LockManager::releaseSince(int sid, const LockMarks& marks) {
    if (marks.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (const auto& mark : marks.marks) {
            auto table = rows_.find(mark.table);
            if (table == rows_.end()) continue;
            auto held = std::find_if(table->second.begin(), table->second.end(), [sid](const Held& h) { return h.sid == sid; });
            if (held == table->second.end() || held->runs.size() < mark.size) continue;
            held->runs.resize(mark.size);
            if (mark.size > 0) held->runs.back().last = mark.lastOfBack;
            held->index.clear();
            held->indexed = 0;
            if (!held->runs.empty()) continue;
            forgetHeld(sid, mark.table);
            if (auto own = rowTablesBySession_.find(sid); own != rowTablesBySession_.end()) {
                std::erase(own->second, mark.table);
                if (own->second.empty()) rowTablesBySession_.erase(own);
            }
        }
    }
    changed_.notify_all();
}

void LockManager::releaseAll(int sid) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = rowTablesBySession_.find(sid); it != rowTablesBySession_.end()) {
            for (std::int64_t table : it->second) forgetHeld(sid, table);
            rowTablesBySession_.erase(it);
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
    if (rowTablesBySession_.count(sid)) return true;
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
void LockManager::waitWhile(int sid, Blocker blocker, const std::atomic<bool>& brk, Deadline until) {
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
        if (until && std::chrono::steady_clock::now() >= *until)
            throw oraError(54);
        waitsFor_[sid] = holder;
        // The timeout only guards against a missed wake-up; releases and breaks notify.
        auto wake = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        changed_.wait_until(lock, until ? std::min(wake, *until) : wake);
    }
}

void LockManager::waitForRow(int sid, const RowKey& key, const std::atomic<bool>& brk) {
    waitWhile(sid, [&] { return rowHolder(sid, key); }, brk);
}

void LockManager::waitForTable(int sid, std::int64_t table, TableLockMode mode, const std::atomic<bool>& brk,
                               Deadline until) {
    waitWhile(sid, [&] { return tableConflict(sid, table, mode); }, brk, until);
}

void LockManager::wake() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

} // namespace engine::server
