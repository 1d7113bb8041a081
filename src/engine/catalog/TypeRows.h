// TYPE$ rows: what kind a type of the schema is, and a collection's facts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace engine::catalog {

struct TypeRow {
    std::string typeCode;             // OBJECT or COLLECTION
    std::string collType;             // TABLE or VARYING ARRAY
    std::optional<std::int64_t> upperBound;
    std::string elementOwner;         // an object element's owner and name, or the scalar type's name
    std::string elementName;
    std::optional<std::int64_t> length;
};

void deleteTypeRow(sqlite3* db, std::int64_t objectId);
void storeTypeRow(sqlite3* db, std::int64_t objectId, const TypeRow& row);

} // namespace engine::catalog
