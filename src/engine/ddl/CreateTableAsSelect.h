// CREATE TABLE ... AS SELECT: the columns described by the compiled query, filled by it.
#pragma once

#include "engine/ddl/DdlStatement.h"

namespace engine::ddl {

// The parser stands after the table name, at an optional list of column names.
void createTableAsSelect(DdlStatement& statement, const QualifiedName& name, const UserRow& owner);

} // namespace engine::ddl
