// What the SQL compiler asks of the dictionary while it resolves names. CatalogLookup answers it
// over the catalog for the session that compiles.
#pragma once

#include "engine/Cursor.h"
#include "engine/Value.h"
#include "engine/catalog/CatalogSchema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::catalog {

inline constexpr const char* kIdentityOnNull = "BY DEFAULT ON NULL";

struct ColumnInfo {
    std::string name;            // upper-cased
    OraType type = OraType::Varchar2;
    std::string typeName;        // as declared: VARCHAR2, NUMBER, DATE, ...; OWNER.NAME for a type of the schema
    int length = 0;
    int precision = 0;           // 0 when none
    int scale = 0;
    bool nullable = true;
    std::string defaultText;     // the DEFAULT expression as written, or empty
    std::string identity;        // ALWAYS, BY DEFAULT, BY DEFAULT ON NULL; empty for other columns
    bool isVirtual = false;      // a virtual column: defaultText is its expression, computed when read
};

// A damaged block of a table: the rows from `firstRowid` to `lastRowid` (SQLite rowids) cannot
// be read. Only a test hook damages blocks; DBMS_REPAIR may mark them so that scans skip them.
struct DamagedBlock {
    std::int64_t block = 0;
    std::int64_t firstRowid = 0;
    std::int64_t lastRowid = 0;
};

// An index of a table, as an INDEX hint names it.
struct IndexInfo {
    std::string sqliteName;
    std::vector<std::string> columns;   // in key order
};

// A table, view, sequence or stored unit, after synonyms have been followed.
// What locking a table's rows asks (FOR UPDATE, LOCK TABLE): SELECT, where a query also takes READ.
inline constexpr const char* kLockRows = "SELECT FOR UPDATE";

struct ObjectInfo {
    std::int64_t objectId = 0;
    std::string owner;
    std::string name;
    ObjectType type = catalog::ObjectType::Table;
    std::string sqliteName;      // the SQLite table or view to read ("PLOM.PR107PAR")
    std::vector<ColumnInfo> columns;
    std::string link;            // non-empty when the object lives behind a database link
    bool otherFile = false;      // the link leads to another database file (not a loopback)
    // Behind a link: the user the link connects as, on the database attached as `linkAlias`,
    // whose rights decide what the statement may do there.
    std::string linkUser;
    std::int64_t linkUserId = 0;
    std::string linkAlias;
    std::vector<DamagedBlock> damagedBlocks;   // tables: reading these rows fails (ORA-01578)
    // Tables whose integer primary key is SQLite's rowid: the key column and its constraint
    // (OWNER.NAME, for ORA-00001 when SQLite refuses a second row with the key).
    std::string rowidKey;
    std::string rowidKeyConstraint;
    // Types of the schema: OBJECT or COLLECTION (empty for a type that does not compile).
    std::string typeCode;
    // Collection types of objects: the element type, OWNER.NAME.
    std::string elementType;
    // Object tables: the type of their rows, OWNER.NAME.
    std::string rowType;
};

// What makes a statement on a table touch more rows than it names.
struct TableRules {
    std::vector<std::vector<std::string>> keys;   // enabled primary and unique keys, unique indexes
    bool hasTriggers = true;                      // any trigger, enabled or not
    bool cascades = true;                         // a foreign key deletes or changes rows of others
};

class SchemaLookup {
public:
    virtual ~SchemaLookup() = default;

    virtual std::string currentUser() const = 0;    // USER
    virtual std::string currentSchema() const = 0;  // the default schema for unqualified names

    // Resolves `owner.name` (owner empty for unqualified names: current schema, then private
    // synonym, then public synonym) and, when `link` is given, on the database behind it.
    // Returns nothing when no such object exists or the session may not see it.
    virtual std::optional<ObjectInfo> findObject(const std::string& owner, const std::string& name,
                                                 const std::string& link = {}) = 0;

    // True when the session may use the object as `privilege` (SELECT, INSERT, UPDATE, DELETE,
    // EXECUTE, kLockRows). The compiler raises ORA-00942 (or ORA-01031 for DML on a visible object) otherwise.
    virtual bool mayAccess(const ObjectInfo& object, const std::string& privilege) = 0;

    // True when triggers hang on the table or view: its DML then runs row by row.
    virtual bool hasTriggers(std::int64_t objectId) { (void)objectId; return false; }

    // The index `name` of the table `tableId`, for an INDEX hint; nothing when there is none.
    virtual std::optional<IndexInfo> findIndex(std::int64_t tableId, const std::string& name) {
        (void)tableId;
        (void)name;
        return std::nullopt;
    }

    // The result type of a function of a supplied package (DBMS_RANDOM.VALUE) that SQL may
    // call; none when the package has no such function or it returns a type SQL lacks.
    virtual std::optional<OraType> suppliedFunction(const std::string& package, const std::string& member) {
        (void)package;
        (void)member;
        return std::nullopt;
    }

    // The type a function returns (a member of a package when `member` is given), as
    // ARGUMENT$ names it: OWNER.NAME for a type of the schema.
    virtual std::string returnTypeOf(std::int64_t objectId, const std::string& member) {
        (void)objectId;
        (void)member;
        return {};
    }

    // The keys and triggers of a table; what is not known counts as triggers and cascades.
    virtual TableRules tableRules(std::int64_t objectId) {
        (void)objectId;
        return {};
    }
};

} // namespace engine::catalog
