// The dictionary rows of stored PL/SQL units: OBJ$ status and times, SOURCE$, ERROR$,
// DEPENDENCY$, ARGUMENT$ and TRIGGER$. Every call needs the database's statement lock.
#pragma once

#include "engine/catalog/CatalogSchema.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

constexpr int kStatusValid = 1;
constexpr int kStatusInvalid = 5;

struct UnitRow {
    std::int64_t id = 0;
    std::string owner;
    std::string name;
    ObjectType type = ObjectType::Procedure;
    int status = kStatusValid;
};

// One row of ERROR$, positioned as Oracle reports it.
struct UnitError {
    int line = 1;
    int column = 1;
    std::string text;
    int messageNumber = 0;
};

// What ALL_TRIGGERS shows of a trigger besides its source.
struct TriggerRow {
    std::int64_t baseObject = 0;
    std::string type;          // BEFORE EACH ROW, AFTER STATEMENT, ...
    std::string events;        // INSERT OR UPDATE
    std::string referencing;
    std::string whenClause;
    std::string description;
    std::string body;
    bool enabled = true;       // false when created with DISABLE
    std::vector<std::pair<std::string, std::string>> follows;   // owner and name of each it FOLLOWS
};

// One ARGUMENT$ row: a parameter (or a function's result at position 0) of a unit or package member.
struct ArgumentRow {
    std::string member;        // the package member; empty for a standalone unit
    int overload = 0;
    std::int64_t position = 0;
    std::int64_t sequence = 0;
    std::string name;
    std::string type;
    int mode = 0;              // 0 IN, 1 OUT, 2 IN OUT
    std::string defaultText;
};

// What compiling a unit left behind: its errors, or, when it compiled, its arguments.
struct UnitOutcome {
    bool compiled = false;
    std::vector<UnitError> errors;
    std::set<std::int64_t> uses;   // the objects it depends on
    std::vector<ArgumentRow> arguments;
};

class UnitCatalog {
public:
    explicit UnitCatalog(sqlite3* db) : db_(db) {}

    std::optional<std::int64_t> userId(const std::string& name) const;
    std::optional<UnitRow> find(const std::string& owner, const std::string& name, ObjectType type) const;
    // A table, view, synonym, sequence or other unit already using the name (ORA-00955).
    bool nameTaken(std::int64_t ownerId, const std::string& name, ObjectType type) const;

    std::string source(std::int64_t id) const;
    void storeSource(std::int64_t id, const std::string& text);
    // Status, ERROR$ and, for a unit that compiled, its dependencies and arguments.
    void storeOutcome(std::int64_t id, const UnitOutcome& outcome);
    // Moves MTIME; `headerChanged` moves STIME (ALL_OBJECTS.TIMESTAMP) too.
    void touch(std::int64_t id, double now, bool headerChanged);
    // Everything that uses `id`, directly or not, must be compiled again.
    void invalidateDependants(std::int64_t id);

    void storeTrigger(std::int64_t id, const TriggerRow& trigger);
    void setTriggerEnabled(std::int64_t id, bool enabled);
    // The table or view trigger `id` is defined on.
    std::optional<std::int64_t> triggerBaseObject(std::int64_t id) const;
    // The TRIGGER_TYPE of trigger `id` (BEFORE EACH ROW, COMPOUND, ...); empty when it has no row.
    std::string triggerTiming(std::int64_t id) const;
    // Removes the source, errors, trigger and arguments of `id`, leaving the object itself.
    void deleteCodeRows(std::int64_t id);
    // Removes the unit and what hangs on it (source, errors, arguments, trigger, grants).
    void drop(std::int64_t id);

private:
    sqlite3* db_;
};

} // namespace engine::catalog
