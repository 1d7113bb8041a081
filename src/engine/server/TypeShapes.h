// What the dictionary keeps of a compiled type of the schema: its kind and collection facts in
// TYPE$, and in COL$ the row it gives as a table (an object's attributes, a collection's
// COLUMN_VALUE or its object element's attributes), which TABLE() and the type views read.
#pragma once

#include <cstdint>

struct sqlite3;

namespace engine::plsql {

struct CompiledUnit;

// Replaces the rows of type `objectId`; a type that did not compile (`unit` null) keeps none.
void storeTypeShape(sqlite3* db, std::int64_t objectId, const CompiledUnit* unit);

} // namespace engine::plsql
