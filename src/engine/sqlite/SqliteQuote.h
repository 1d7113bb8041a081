// Names and texts spliced into SQLite statements that the engine builds itself.
#pragma once

#include <string>
#include <string_view>

namespace engine::sqlite {

// "Name" as an SQLite identifier, and 'text' as an SQLite string expression (a literal, or
// literals joined around char(0) where the text holds a NUL).
std::string quoteIdentifier(std::string_view name);
std::string quoteLiteral(std::string_view text);

} // namespace engine::sqlite
