// Upper and lower case of the letters an Oracle database in Central Europe holds (Latin, Greek, Cyrillic).
#pragma once

namespace engine::builtins {

char32_t toUpperCase(char32_t c);
char32_t toLowerCase(char32_t c);
// INITCAP's notion of a word character: letters and digits.
bool isWordCharacter(char32_t c);

} // namespace engine::builtins
