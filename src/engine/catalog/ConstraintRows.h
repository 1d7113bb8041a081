// CON$ and CCOL$: a table's constraints, their columns and state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

struct ConstraintRow {
    std::int64_t id = 0;
    std::int64_t ownerId = 0;
    std::int64_t tableId = 0;
    std::string name;
    char type = 'C';                                // P, U, R, C
    std::vector<std::string> columns;               // positioned for every type but C
    std::string searchCondition;
    bool enabled = true;
    bool validated = true;
    bool generatedName = false;
    std::optional<std::int64_t> indexId;
    std::optional<std::int64_t> referencedConstraint;
    std::string deleteRule;                         // R only
};

void addConstraint(sqlite3* db, const ConstraintRow& constraint);
// A table's constraints, oldest first.
std::vector<ConstraintRow> constraintsOf(sqlite3* db, std::int64_t tableId);
std::optional<ConstraintRow> constraintById(sqlite3* db, std::int64_t constraintId);
// The foreign keys of other tables (or of the table itself) that reference a key of `parentTableId`.
std::vector<ConstraintRow> foreignKeysReferencing(sqlite3* db, std::int64_t parentTableId);
// The index enforcing a key; none: the key has none now.
void setConstraintIndex(sqlite3* db, std::int64_t constraintId, std::optional<std::int64_t> indexId);
void setConstraintState(sqlite3* db, std::int64_t constraintId, bool enabled, bool validated);
// COL$.NULLABLE follows the enabled NOT NULL and primary key constraints.
void refreshNullability(sqlite3* db, std::int64_t tableId);

} // namespace engine::catalog
