// A table as the dictionary describes it: columns, constraints and indexes, loaded in one go
// for the statements that change it and for rebuilding its enforcement.
#pragma once

#include "engine/Value.h"
#include "engine/catalog/DdlCatalog.h"
#include "engine/catalog/TableRows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::ddl {

struct ColumnDef {
    std::string name;
    std::string typeName;          // VARCHAR2, NUMBER, DATE ... as COL$ keeps it
    int length = 0;                // DATA_LENGTH
    std::optional<int> precision;
    std::optional<int> scale;
    bool nullable = true;
    std::string defaultText;       // as written
    int offset = -1;               // where the definition started (while parsing only)
    // GENERATED ... AS IDENTITY: a sequence of its own feeds the column; ALWAYS, BY DEFAULT or
    // BY DEFAULT ON NULL, empty for other columns
    std::string identity;
    std::string identityOptions;   // START WITH ..., INCREMENT BY ... as written (while parsing only)
    bool isVirtual = false;        // GENERATED ALWAYS AS (expression) VIRTUAL: defaultText is the expression
    // A type named by the user ([owner.]name in `userType`): an object or collection type, which no
    // column here holds, or no type at all (while parsing only; TypeColumns.h).
    int userTypeOffset = -1;
    std::string userTypeOwner, userType;

    OraType oraType() const;
    const char* storageDeclaration() const;   // the SQLite declared type giving the right affinity
    bool hasLengthLimit() const;              // character types whose length is checked
};

enum class ConstraintKind : char { Check = 'C', Primary = 'P', Unique = 'U', Foreign = 'R' };

struct ConstraintDef {
    std::int64_t id = 0;
    std::string name;                       // empty while parsing an unnamed constraint
    ConstraintKind kind = ConstraintKind::Check;
    std::vector<std::string> columns;
    std::string searchCondition;            // CHECK: as written; NOT NULL: "COL" IS NOT NULL
    bool enabled = true;
    bool validated = true;
    bool generatedName = false;
    std::optional<std::int64_t> indexId;    // P and U
    // R: the referenced key and what deleting a parent row does.
    std::optional<std::int64_t> referencedConstraint;
    std::string deleteRule;                 // NO ACTION, CASCADE, SET NULL
    int offset = -1;                        // while parsing only

    // NOT NULL constraints are CHECK constraints of the form "COL" IS NOT NULL.
    bool isNotNull() const;
};

using IndexDef = catalog::IndexRow;

struct TableModel {
    catalog::ObjectRow object;
    std::string tablespace;
    std::vector<ColumnDef> columns;
    std::vector<ConstraintDef> constraints;
    std::vector<IndexDef> indexes;

    const ColumnDef* column(const std::string& name) const;
    const ConstraintDef* constraint(const std::string& name) const;
    const IndexDef* index(std::int64_t id) const;
    const ConstraintDef* primaryKey() const;
    // The column an enabled one-column primary key holds when SQLite may keep it as the rowid
    // (an integer NUMBER of at most 18 digits, or INTEGER); "" otherwise.
    std::string rowidKeyCandidate() const;
};

// True for an integer NUMBER type whose values SQLite's rowid holds (INTEGER's beyond 18
// digits excepted: the engine refuses those with ORA-01438).
bool fitsRowid(const ColumnDef& column);

TableModel loadTable(sqlite3* db, const catalog::ObjectRow& table);

// A foreign key of some table pointing at a key of another, as the parent side needs it.
struct ReferencingKey {
    ConstraintDef constraint;
    catalog::ObjectRow childTable;
    std::vector<std::string> parentColumns;   // in the order of constraint.columns
};
std::vector<ReferencingKey> loadReferencingKeys(sqlite3* db, std::int64_t parentTableId);

// The columns of a P or U constraint by its number, in key order, with its table.
struct KeyInfo {
    std::int64_t constraintId = 0;
    std::string name;
    catalog::ObjectRow table;
    std::vector<std::string> columns;
};
std::optional<KeyInfo> loadKey(sqlite3* db, std::int64_t constraintId);

} // namespace engine::ddl
