// The registry of the packages the server provides in C++.
#pragma once

#include "engine/plsql/BuiltinPackage.h"

#include <memory>
#include <vector>

namespace engine::plsql {

// One fresh instance of every built-in package; they hold no state of their own (that lives
// in the context's session and database slots), so one set serves a whole database.
std::vector<std::unique_ptr<BuiltinPackage>> makeBuiltinPackages();

} // namespace engine::plsql
