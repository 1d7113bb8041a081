// A deep copy of a parsed unit. The checker binds names in a copy of its own, which becomes the
// compiled unit's tree, so that what the parser built is never written to.
#pragma once

#include "engine/plsql/PlAst.h"

namespace engine::plsql {

// Every node of `parsed` copied once; a node the parser shares between two places stays shared.
Unit copyTree(const Unit& parsed);

} // namespace engine::plsql
