// The rules of a table that SQLite's own constraints enforce with Oracle's meaning: NOT NULL
// columns, CHECK conditions, column lengths and precisions, and the UNIQUE indexes of keys that
// treat NULLs as Oracle does. A row then costs no trigger program and no statement journal;
// the enforcement trigger keeps only what SQLite words differently.
#pragma once

#include "engine/OraError.h"
#include "engine/ddl/Enforcement.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

struct sqlite3;

namespace engine::ddl {

struct NativeRules {
    bool columnLimits = false;                 // lengths (ORA-12899) and NUMBER precision (ORA-01438)
    std::set<std::string> notNull;             // columns SQLite declares NOT NULL
    std::set<std::int64_t> constraints;        // NOT NULL, CHECK, P and U constraints SQLite enforces
    std::set<std::int64_t> uniqueIndexes;      // index objects whose SQLite index is UNIQUE

    bool enforces(const ConstraintDef& c) const { return constraints.count(c.id) != 0; }
};

// What SQLite can take over for `table`: enabled and validated rules only (a NOVALIDATE rule
// must let old rows be), and a key only where Oracle's and SQLite's NULL rules agree: one
// column, or every column NOT NULL. `rowidKey`: the column kept as SQLite's rowid.
NativeRules nativeRules(const TableModel& table, const std::string& rowidKey);

// The column list with its constraints that CREATE TABLE gives SQLite for these rules.
std::string sqliteTableDefinition(const TableModel& table, const std::string& rowidKey, const NativeRules& rules,
                                  const CheckTranslator& translate);

// Brings the SQLite table and its indexes to the native form of its rules, copying the rows
// only when the form changed (a new rule, a rule dropped, a table of an earlier version kept
// in the trigger's form). Rows that break a rule the dictionary holds as valid keep the table
// in the trigger's form instead of failing the DDL. Returns what SQLite now enforces; the
// enforcement trigger must have been dropped.
NativeRules applyNativeRules(sqlite3* db, const TableModel& table, const std::string& rowidKey,
                             const CheckTranslator& translate);

// The Oracle error for a NOT NULL or UNIQUE failure SQLite reported in `message`
// ("NOT NULL constraint failed: PLOM.T.C"): ORA-01400 (`inserting`) or ORA-01407 with the
// column, ORA-00001 with the constraint or unique index. Nothing for other failures.
std::optional<OraError> nativeConstraintError(sqlite3* db, int extendedCode, const std::string& message, bool inserting);

} // namespace engine::ddl
