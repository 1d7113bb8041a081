// The one list of Oracle SQL and PL/SQL words that the code editor highlights.
#pragma once

#include <string_view>

namespace ui {

// Whether `word`, in upper case, is a reserved word or keyword of SQL or PL/SQL, a built-in type
// or a predefined exception. One list serves both languages, so that a statement and a block in
// the same text are highlighted alike.
bool isOracleSqlKeyword(std::string_view word);

} // namespace ui
