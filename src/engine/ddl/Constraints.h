// Table constraints: their clauses, their dictionary rows, the indexes of keys, and the
// validation of existing rows when one is added or enabled.
#pragma once

#include "engine/ddl/DdlStatement.h"
#include "engine/ddl/TableModel.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::ddl {

struct ParsedConstraint {
    ConstraintDef def;
    QualifiedName referencedTable;              // R
    std::vector<std::string> referencedColumns; // R; empty means the primary key
    bool isNullClause = false;                  // an inline NULL: nothing to create
    int conditionOffset = -1;                   // C: where the condition starts in the statement
};

// An inline constraint after a column definition, or nothing when none starts here.
std::optional<ParsedConstraint> parseInlineConstraint(DdlParser& parser, const std::string& column);
// An out-of-line constraint ([CONSTRAINT n] PRIMARY KEY (..) | UNIQUE (..) | FOREIGN KEY .. | CHECK (..)).
std::optional<ParsedConstraint> parseOutOfLineConstraint(DdlParser& parser);
bool startsConstraint(const DdlParser& parser);

// Checks and records a constraint on a table whose columns are in the dictionary: names it,
// resolves a referenced key, gives a key its index, and (when `validate`) checks existing rows.
// `table` is reloaded afterwards by the caller.
void addConstraint(DdlStatement& statement, TableModel& table, ParsedConstraint constraint, bool validate);

// Removes a constraint with its rows and the index it created.
void dropConstraint(DdlStatement& statement, const TableModel& table, const ConstraintDef& constraint);

// ENABLE [VALIDATE|NOVALIDATE] / DISABLE of a constraint, validating rows on the way.
void setConstraintState(DdlStatement& statement, const TableModel& table, const ConstraintDef& constraint,
                        bool enable, bool validate, int offset);

// Raises the Oracle error a constraint's existing rows give, if they violate it.
void validateRows(DdlStatement& statement, const TableModel& table, const ConstraintDef& constraint, int offset);

} // namespace engine::ddl
