// An object of a type of the schema as one SQL value: its attribute values packed like one row of
// a collection (CollectionValue.h), under a mark of its own, so that an object column keeps it,
// attribute access reads it and a collection of objects takes it apart into its rows.
#pragma once

#include "engine/Value.h"

#include <string>
#include <vector>

struct sqlite3;

namespace engine::builtins {

Value encodeObject(const std::vector<Value>& attributes);
bool isObjectValue(const Value& value);
// The attributes of an encoded object (none for NULL); ORA-22905 for any other value.
std::vector<Value> decodeObject(const Value& value);

// How a value of a type is shown to a client, written by the compiler from the dictionary:
//   O<NAME>(<shape>,<shape>,...)  an object type and its attributes
//   C<NAME>(<shape>)              a collection type and its element
//   T, N, D, B                    a character, number, date or binary value
// The text is the type's constructor call, as Oracle's own tools show it:
// ADDRESS_T('Main St 1', 'Springfield'), COLOR_TAB_T('red', 'blue').
std::string objectText(const Value& value, const std::string& shape, const std::string& dateMask);

// ORA_OBJECT(a1, a2, ...), ORA_OBJECT_ATTR(object, n), ORA_OBJECT_SET(object, n, value) and
// ORA_OBJECT_TEXT(value, shape, date mask).
void registerObjectFunctions(sqlite3* db);

} // namespace engine::builtins
