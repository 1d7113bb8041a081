// SQL functions PL/SQL runs itself instead of through a one-row query: a loop that measures or
// cuts its text calls them on every line, and each query was a statement to run.
#pragma once

#include "engine/Value.h"
#include "engine/plsql/PlAst.h"
#include "engine/plsql/PlType.h"

#include <span>
#include <string>
#include <vector>

namespace engine::plsql {

// The body of the character or number function `name` (SUBSTR, INSTR, MOD, ABS, ...) when every
// argument is of a character or numeric type (the cases where the query would add no conversion
// of its own), or null.
DirectFunction directSqlFunction(const std::string& name, const std::vector<ExprPtr>& args);

// Runs `function` on the argument values as the query would, with the session's conversions.
Value callDirectFunction(DirectFunction function, std::span<const Value> args, const ConversionContext& conversion);

} // namespace engine::plsql
