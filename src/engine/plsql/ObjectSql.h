// Objects of the schema's types between PL/SQL and SQL: a variable's attributes packed as one SQL
// value (ObjectValue.h) for a bind, and a fetched object column unpacked into a variable.
#pragma once

#include "engine/plsql/PlType.h"
#include "engine/plsql/Runtime.h"

namespace engine::plsql {

bool isObjectType(const PlType& type);
// NULL for an atomically null object.
Value objectToSql(const Datum& object);
Datum objectFromSql(const Value& value, const RecordType& type, const ConversionContext& conversion);

} // namespace engine::plsql
