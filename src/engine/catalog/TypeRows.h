// TYPE$ rows: what kind a type of the schema is, and a collection's facts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::catalog {

struct TypeRow {
    std::string typeCode;             // OBJECT or COLLECTION
    std::string collType;             // TABLE or VARYING ARRAY
    std::optional<std::int64_t> upperBound;
    std::string elementOwner;         // an object element's owner and name, or the scalar type's name
    std::string elementName;
    std::optional<std::int64_t> length;
    std::string supertypeOwner, supertypeName;
    bool final = true;
    bool instantiable = true;
    std::optional<std::int64_t> localAttributes;
};

struct MethodRow {
    std::string name;
    std::string methodType;   // MAP, ORDER or PUBLIC
    int parameters = 0;       // SELF counted
    int results = 0;
    bool final = false;
    bool instantiable = true;
    bool overriding = false;
};

void deleteTypeRow(sqlite3* db, std::int64_t objectId);
void storeTypeRow(sqlite3* db, std::int64_t objectId, const TypeRow& row);
// Whether other types or tables use the type (which then is neither dropped nor replaced without FORCE).
bool hasTypeDependents(sqlite3* db, std::int64_t objectId);
// Tables that use the type (columns of it, object tables of it), and object tables of `type` (OWNER.NAME).
bool hasTableDependents(sqlite3* db, std::int64_t objectId);
bool hasObjectTables(sqlite3* db, const std::string& type);
// The units that use the type, directly or not, become INVALID; tables stay as they are.
void invalidateTypeDependants(sqlite3* db, std::int64_t objectId);
// The table uses these types (as well as those it used before).
void addTypeDependencies(sqlite3* db, std::int64_t tableId, const std::vector<std::int64_t>& types);
// OBJECT or COLLECTION; empty for a type that did not compile.
std::string typeCodeOf(sqlite3* db, std::int64_t objectId);
// An object table's type (OWNER.NAME), and the storage names of a table's nested table columns.
void setObjectTableType(sqlite3* db, std::int64_t tableId, const std::string& type);
void addNestedTableStorage(sqlite3* db, std::int64_t tableId, const std::string& column, const std::string& storeName,
                           const std::string& returnType);
void storeMethodRows(sqlite3* db, std::int64_t objectId, const std::vector<MethodRow>& methods);   // replaces them

} // namespace engine::catalog
