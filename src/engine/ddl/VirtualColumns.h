// Virtual columns: `name [type] [GENERATED ALWAYS] AS (expression) [VIRTUAL]`, kept in the
// dictionary with their expression and computed whenever a statement reads them.
#pragma once

#include "engine/ddl/Constraints.h"
#include "engine/ddl/DdlStatement.h"
#include "engine/ddl/TableModel.h"

namespace engine::ddl {

// At [GENERATED ALWAYS] AS (: reads the rest of a virtual column's definition into `column`
// (its expression into defaultText) and returns true; false, reading nothing, elsewhere.
bool parseVirtualColumn(DdlParser& parser, ColumnDef& column);

// The virtual columns of `columns` declared without a type: each is given NUMBER until
// settleVirtualColumns finds its expression's type.
std::vector<std::string> untypedVirtualColumns(std::vector<ColumnDef>& columns);

// Checks the virtual columns of a table just created or given new columns: an expression names
// no virtual column (ORA-54012) and calls only pure functions (ORA-54002), and compiles over the
// table; one without a declared type takes its expression's. Writes the COL$ rows anew when a
// type was found.
void settleVirtualColumns(DdlStatement& statement, TableModel& table, const std::vector<std::string>& untyped);

// ORA-03001 for a constraint on or over a virtual column: its check would read the stored place.
void refuseConstraintsOnVirtualColumns(const TableModel& table, const std::vector<ParsedConstraint>& constraints);

} // namespace engine::ddl
