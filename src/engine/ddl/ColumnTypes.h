// Parses an Oracle column data type into the form COL$ keeps.
#pragma once

#include "engine/ddl/DdlParser.h"
#include "engine/ddl/TableModel.h"

namespace engine::ddl {

// Reads the data type at the parser and fills typeName, length, precision and scale of `column`.
// ORA-00906 for a missing length, ORA-00910 for a length too long; a name that is no built-in
// type is left to refuseTypeColumn.
void parseColumnType(DdlParser& parser, ColumnDef& column);

class DdlStatement;
// A column of a type named by the user: ORA-03001 for an object or collection type of the
// schema, ORA-00902 for a name that is no type (TypeColumns.cpp).
void refuseTypeColumn(DdlStatement& st, const ColumnDef& column);

} // namespace engine::ddl
