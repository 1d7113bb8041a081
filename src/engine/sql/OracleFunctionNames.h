// The names of the functions Oracle's SQL has built in, for telling a call of one this database
// does not compute (ORA-03001) from a call of a name nobody defined (ORA-00904).
#pragma once

#include <string_view>

namespace engine::sql {

// `name` in capitals, unqualified.
bool isOracleSqlFunction(std::string_view name);

} // namespace engine::sql
