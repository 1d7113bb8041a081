// A collection as one SQL value: the rows of a nested table or VARRAY (one value each, or an
// object's attributes) packed into a BLOB with a mark of its own, so that a collection can go
// through SQLite as a bind, a function's result or an argument, and TABLE() can read its rows.
#pragma once

#include "engine/Value.h"

#include <vector>

struct sqlite3;

namespace engine::builtins {

using CollectionRows = std::vector<std::vector<Value>>;

Value encodeCollection(const CollectionRows& rows);
bool isCollectionValue(const Value& value);
bool isCollectionBytes(const unsigned char* bytes, std::size_t size);
// The rows of an encoded collection (none for NULL); ORA-22905 for any other value.
CollectionRows decodeCollection(const unsigned char* bytes, std::size_t size);
CollectionRows decodeCollection(const Value& value);

// The most attributes a row of TABLE() has.
constexpr int kCollectionColumns = 64;
// Registers the table-valued function ORA_COLLECTION_ROWS(collection): its columns V0, V1, ...
// give each row's values.
void registerCollectionRows(sqlite3* db);

} // namespace engine::builtins
