// The embedded statements one session compiled again because the schema changed after their
// unit was checked. The compiled unit keeps what the checker compiled and is never patched: a
// running call goes on with the session's own statement, while the next use of the unit may
// bring a new unit altogether.
#pragma once

#include "engine/plsql/PlAst.h"
#include "engine/sql/CompiledStatement.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine::plsql {

class PreparedStatements {
public:
    // What this session compiled for `sql` at `generation`, or null.
    std::shared_ptr<const sql::CompiledStatement> find(const SqlText& sql, std::int64_t generation) const {
        if (generation != generation_) return nullptr;
        auto it = entries_.find(&sql);
        return it == entries_.end() ? nullptr : it->second.statement;
    }

    // Statements of an earlier generation are of no use any more: they go at once.
    void store(const SqlText& sql, std::int64_t generation, std::shared_ptr<const sql::CompiledStatement> statement) {
        if (generation != generation_) {
            entries_.clear();
            generation_ = generation;
        }
        // The entry holds its node, so that no other statement can take the node's address.
        auto node = sql.weak_from_this().lock();
        if (!node) return;
        entries_[&sql] = Entry{std::move(node), std::move(statement)};
    }

private:
    struct Entry {
        std::shared_ptr<const SqlText> node;
        std::shared_ptr<const sql::CompiledStatement> statement;
    };
    std::int64_t generation_ = 0;
    std::unordered_map<const SqlText*, Entry> entries_;
};

} // namespace engine::plsql
