// The parts of DDL statements that are SQL in their own right (CHECK conditions, the queries of
// views and CREATE TABLE AS SELECT, EXPLAIN PLAN), handed to the SQL compiler.
#pragma once

#include "engine/ddl/DdlContext.h"
#include "engine/ddl/TableModel.h"

#include <string>
#include <string_view>

namespace engine::ddl {

// The table as the compiler sees it.
sql::ObjectInfo objectInfo(const TableModel& table);

// An SQLite boolean over "NEW"."COL" for a CHECK condition (ORA-00904 for unknown columns).
std::string translateCheckCondition(DdlContext& context, const std::string& condition, const TableModel& table);

// The column a described query column becomes in COL$ (CREATE TABLE AS SELECT, views).
ColumnDef describedColumn(const ColumnDescription& description);
// True for a name a column can have without an alias being needed (ORA-00998 otherwise).
bool isPlainColumnName(const std::string& name);

// A query compiled for the session: SQLite text and described columns. Binds are refused in DDL.
sql::CompiledStatement compileQuery(DdlContext& context, std::string_view text, int offset);

} // namespace engine::ddl
