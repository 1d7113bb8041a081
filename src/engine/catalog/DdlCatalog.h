// Reads and writes the dictionary rows that DDL statements create, change and remove.
#pragma once

#include "engine/catalog/CatalogSchema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

struct ObjectRow {
    std::int64_t id = 0;
    std::int64_t ownerId = 0;
    std::string owner;
    std::string name;
    ObjectType type = ObjectType::Table;
    std::string sqliteName;
    int status = 1;
};

struct UserRow {
    std::int64_t id = 0;
    std::string name;
    bool isRole = false;
};

// One COL$ row as written in the table's definition.
struct ColumnRow {
    std::string name;
    std::string typeName;
    std::int64_t length = 0;
    std::optional<int> precision;
    std::optional<int> scale;
    bool nullable = true;
    std::string defaultText;
    std::string identity;   // ALWAYS, BY DEFAULT, BY DEFAULT ON NULL; empty for other columns
    bool isVirtual = false; // computed from defaultText when read, never stored
};

class DdlCatalog {
public:
    explicit DdlCatalog(sqlite3* db) : db_(db) {}
    sqlite3* db() const { return db_; }

    std::optional<UserRow> findUser(const std::string& name) const;   // users and roles (and PUBLIC)
    std::optional<UserRow> userById(std::int64_t id) const;

    std::optional<ObjectRow> findObject(std::int64_t ownerId, const std::string& name,
                                        std::initializer_list<ObjectType> types) const;
    // Objects sharing the namespace of tables: tables, views, synonyms, sequences, stored units.
    std::optional<ObjectRow> findInTableNamespace(std::int64_t ownerId, const std::string& name) const;
    std::optional<ObjectRow> objectById(std::int64_t id) const;
    std::vector<ObjectRow> objectsOwnedBy(std::int64_t ownerId) const;

    // Creates the OBJ$ row and returns its number, never reusing one that was handed out.
    std::int64_t createObject(std::int64_t ownerId, const std::string& name, ObjectType type,
                              double now, const std::string& sqliteName);
    void touchObject(std::int64_t id, double now);   // MTIME after DDL on it
    void renameObject(std::int64_t id, const std::string& name, const std::string& sqliteName, double now);
    // Removes the OBJ$ row and what hangs on it in every object-keyed table (grants, comments,
    // dependencies, columns); type-specific rows are the caller's.
    void deleteObject(std::int64_t id);

    // The tablespace a user's tables go to when CREATE TABLE names none.
    std::string defaultTablespace(std::int64_t userId) const;
    void addTable(std::int64_t id, const std::string& tablespace);
    // Whether a test has marked the table's rows as unreadable from some row on.
    bool tableMarkedCorrupt(std::int64_t tableId) const;
    // NUM_ROWS and LAST_ANALYZED from the table's rows now (a database file older than these
    // columns keeps no statistics).
    void recordTableStatistics(std::int64_t tableId, const std::string& sqliteName, double now);
    void deleteTableStatistics(std::int64_t tableId);
    void addColumn(std::int64_t tableId, int position, const ColumnRow& column);
    void deleteColumns(std::int64_t tableId);
    // The column's name in the table's, its constraints' and its indexes' column rows.
    void renameColumn(std::int64_t tableId, const std::string& from, const std::string& to);

    // COL# of a table's or view's column; none when it has no such column.
    std::optional<std::int64_t> columnNumber(std::int64_t objectId, const std::string& column) const;
    // COMMENT ON TABLE (no column) or COLUMN; replaces the one before.
    void setComment(std::int64_t objectId, std::optional<std::int64_t> columnNumber, const std::string& text);

    // Every trigger defined on a table or view, enabled or not.
    std::vector<std::int64_t> triggersOn(std::int64_t tableId) const;
    void setTriggersEnabled(std::int64_t tableId, bool enabled);
    // Removes a trigger's own rows (TRIGGER$, source, errors) and its object.
    void deleteTrigger(std::int64_t triggerId);

    // The ERROR$ row of a view whose query does not compile, at line 0 and position 0 as Oracle
    // lists it; null removes it.
    void storeViewError(std::int64_t id, const std::string* text, int messageNumber);

    // The SYN$ row of synonym `id`: what it names, and through which link (empty: none).
    void addSynonym(std::int64_t id, const std::string& targetOwner, const std::string& targetName,
                    const std::string& link);

    // False when no rollback segment has that name.
    bool setRollbackSegmentStatus(const std::string& name, const std::string& status);

    bool linkExists(std::int64_t ownerId, const std::string& name) const;
    void addLink(std::int64_t ownerId, const std::string& name, const std::string& user, const std::string& password,
                 const std::string& host, double now);
    // False when the owner has no link of that name.
    bool deleteLink(std::int64_t ownerId, const std::string& name);

    void addIndex(std::int64_t id, std::int64_t tableId, bool unique, const std::string& tablespace);
    // Column `position` (from 1) of index `id`.
    void addIndexColumn(std::int64_t id, std::int64_t tableId, const std::string& column, int position, bool descending);
    // The table an index is on; none for an object that is not an index.
    std::optional<std::int64_t> indexedTable(std::int64_t indexId) const;
    // Whether a primary key or unique constraint is enforced with the index.
    bool indexEnforcesConstraint(std::int64_t indexId) const;
    std::vector<ObjectRow> indexesOn(std::int64_t tableId) const;
    // The tables that reference `tableId` by a foreign key or that it references, itself first.
    std::vector<std::int64_t> foreignKeyNeighbours(std::int64_t tableId) const;

    // A user-given name for the constraint.
    void renameConstraint(std::int64_t constraintId, const std::string& name);
    void setCheckCondition(std::int64_t constraintId, const std::string& condition);
    // Removes a constraint's CON$ row and its CCOL$ columns.
    void deleteConstraint(std::int64_t constraintId);

    std::int64_t nextConstraintId() const;
    bool constraintNameUsed(std::int64_t ownerId, const std::string& name) const;
    // Oracle's name for an unnamed constraint: SYS_C and the number, seven digits at least.
    static std::string generatedConstraintName(std::int64_t constraintId);

private:
    bool keepsStatistics() const;

    sqlite3* db_;
};

} // namespace engine::catalog
