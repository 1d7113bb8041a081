// The types DBMS_SQL declares in its package spec (DESC_REC, DESC_TAB and the tables of
// values), and the rows DESCRIBE_COLUMNS fills a DESC_TAB with.
#pragma once

#include "engine/Cursor.h"
#include "engine/Value.h"
#include "engine/plsql/PlType.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::plsql {

// DBMS_SQL.`name` as PL/SQL declares it; nothing for a name the package does not declare.
std::optional<PlType> dbmsSqlType(const std::string& name);

// The columns of a query as DESCRIBE_COLUMNS (generation 1), DESCRIBE_COLUMNS2 (2) and
// DESCRIBE_COLUMNS3 (3) give them: one DESC_REC per column, packed as a collection value.
Value describedColumns(const std::vector<ColumnDescription>& columns, int generation);

} // namespace engine::plsql
