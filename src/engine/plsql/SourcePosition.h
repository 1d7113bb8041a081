// Where a character offset of a unit's source lies, for the line and column of compile errors.
#pragma once

#include <string>

namespace engine::plsql {

// Line and column (both from 1) of `offset` in `text`, counted as the lexer counts them:
// CR LF, a lone CR and a lone LF each end one line.
void lineColumnOf(const std::string& text, int offset, int& line, int& column);

} // namespace engine::plsql
