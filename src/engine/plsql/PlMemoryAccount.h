// What a session's PL/SQL collections take, against its database's cap: a loop that fills a
// collection without end fails with ORA-04030 instead of taking the machine's memory.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine::plsql {

class PlMemoryAccount {
public:
    // `limit` (bytes, 0 for none) is the database's setting and outlives the account.
    explicit PlMemoryAccount(const std::atomic<std::int64_t>& limit) : limit_(limit) {}

    // Throws ORA-04030 when `bytes` more would pass the limit; nothing is then charged.
    void charge(std::int64_t bytes);
    void release(std::int64_t bytes) { used_ -= bytes; }
    std::int64_t used() const { return used_.load(); }

private:
    const std::atomic<std::int64_t>& limit_;
    std::atomic<std::int64_t> used_{0};
};

} // namespace engine::plsql
