// Parses an Oracle column data type into the form COL$ keeps.
#pragma once

#include "engine/ddl/DdlParser.h"
#include "engine/ddl/TableModel.h"

namespace engine::ddl {

// Reads the data type at the parser and fills typeName, length, precision and scale of `column`.
// ORA-00902 for an unknown type, ORA-00906 for a missing length, ORA-00910 for a length too long.
void parseColumnType(DdlParser& parser, ColumnDef& column);

} // namespace engine::ddl
