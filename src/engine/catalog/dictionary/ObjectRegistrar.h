// Records objects that the engine creates itself (the dictionary's views and tables) in the
// catalog, as DDL would: OBJ$ with COL$, public synonyms and grants to PUBLIC.
#pragma once

#include "engine/catalog/CatalogSchema.h"
#include "engine/catalog/dictionary/DictionaryView.h"
#include "engine/sqlite/SqliteStatement.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine::catalog {

class ObjectRegistrar {
public:
    explicit ObjectRegistrar(sqlite3* db);

    // Adds an object owned by `ownerId`, valid and created now; returns its OBJ#.
    std::int64_t addObject(int ownerId, const std::string& name, ObjectType type, const std::string& sqliteName);
    void addColumns(std::int64_t objectId, const std::vector<ColumnDeclaration>& columns);
    void addTable(std::int64_t objectId, const std::string& tablespace);
    void addPublicSynonym(const std::string& name, const std::string& targetOwner, const std::string& targetName);
    void grantToPublic(std::int64_t objectId, const std::string& privilege);

    // For a file an earlier version made: the OBJ# of an object already there.
    std::optional<std::int64_t> findObject(int ownerId, const std::string& name, ObjectType type);
    void replaceColumns(std::int64_t objectId, const std::vector<ColumnDeclaration>& columns);

    // Keeps PROPS$ NEXT_OBJ# past every number handed out so far.
    void recordNextObjectNumber();

private:
    sqlite3* db_;
    double now_;
    std::int64_t nextObjectId_;
    sqlite::SqliteStatement insertObject_;
    sqlite::SqliteStatement insertColumn_;
    sqlite::SqliteStatement insertTable_;
    sqlite::SqliteStatement insertSynonym_;
    sqlite::SqliteStatement insertGrant_;
};

} // namespace engine::catalog
