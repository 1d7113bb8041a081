// Compiling a stored view again: ALTER VIEW ... COMPILE, and the first use of a view left INVALID.
#pragma once

#include "engine/ddl/DdlContext.h"

#include <cstdint>

namespace engine::ddl {

// Compiles the view's query as `context` resolves names and defines the view anew: its SQLite
// view, its columns and its dependencies, and the status VALID. A query that does not compile
// leaves the view INVALID, as it was, and its error is thrown.
void recompileView(DdlContext& context, std::int64_t viewId);

} // namespace engine::ddl
