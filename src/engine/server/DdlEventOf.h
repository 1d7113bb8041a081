// What a DDL statement does as its triggers see it: the event and the object it names.
#pragma once

#include "engine/server/PlSqlEngine.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::server {

// CREATE, ALTER and DROP statements; nothing for other statements (and for text the lexer
// refuses, which the statement itself reports). An object without an owner is `schema`'s.
std::optional<DdlEvent> ddlEventOf(std::string_view text, const std::string& schema);

} // namespace engine::server
