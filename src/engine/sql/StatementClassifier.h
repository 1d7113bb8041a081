// What kind of statement a text is, from its first words, as the server and DBMS_SQL route it.
#pragma once

#include "engine/ExecResult.h"

#include <string_view>

namespace engine::sql {

StatementKind classifyStatement(std::string_view text);

} // namespace engine::sql
