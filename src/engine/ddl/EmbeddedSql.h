// The parts of DDL statements that are SQL in their own right (CHECK conditions, the queries of
// views and CREATE TABLE AS SELECT, EXPLAIN PLAN), handed to the SQL compiler.
#pragma once

#include "engine/ddl/DdlContext.h"
#include "engine/ddl/TableModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ddl {

// The table as the compiler sees it.
sql::ObjectInfo objectInfo(const TableModel& table);

// An SQLite boolean over "<rowAlias>"."COL" (the bare column for an empty alias) for a CHECK
// condition (ORA-00904 for unknown columns).
std::string translateCheckCondition(DdlContext& context, const std::string& condition, const TableModel& table,
                                    const std::string& rowAlias);

// The column a described query column becomes in COL$ (CREATE TABLE AS SELECT, views).
ColumnDef describedColumn(const ColumnDescription& description);
// True for a name a column can have without an alias being needed (ORA-00998 otherwise).
bool isPlainColumnName(const std::string& name);
// The columns a query defines, named by `names` when given (ORA-01730 for a wrong count, ORA-00998
// for an unnamed expression, ORA-00957 for a name twice). A table takes the query's nullability;
// a view's columns stay nullable.
std::vector<ColumnDef> describedColumns(const sql::CompiledStatement& query, const std::vector<std::string>& names,
                                        int namesOffset, int queryOffset, bool keepNullability);

// A query compiled for the session: SQLite text and described columns. Binds are refused in DDL.
sql::CompiledStatement compileQuery(DdlContext& context, std::string_view text, int offset);

} // namespace engine::ddl
