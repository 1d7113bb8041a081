// An INDEX BY table as a built-in member takes and gives it whole (DBMS_SQL's NUMBER_TABLE,
// VARCHAR2_TABLE ...): its elements by index and the type they have, packed into one value on
// the way between the interpreter and the package.
#pragma once

#include "engine/Value.h"
#include "engine/plsql/BuiltinPackage.h"

#include <cstdint>
#include <map>

namespace engine::plsql {

struct IndexedTable {
    OraType elementType = OraType::Varchar2;
    std::map<std::int64_t, Value> elements;
};

Value packTable(const IndexedTable& table);
// An empty table of text for NULL.
IndexedTable unpackTable(const Value& value);

// A parameter of such a table: its argument must be a collection variable.
BuiltinParam tableParam(std::string name, ParamMode mode);

} // namespace engine::plsql
