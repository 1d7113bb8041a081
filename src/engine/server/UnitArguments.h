// The ARGUMENT$ rows of a compiled unit, as ALL_ARGUMENTS shows them.
#pragma once

#include "engine/catalog/UnitCatalog.h"

#include <vector>

namespace engine::plsql {

struct CompiledUnit;

std::vector<catalog::ArgumentRow> argumentRows(const CompiledUnit& unit);

} // namespace engine::plsql
