// Text files of the database server are Windows-1250, the database's character set.
#pragma once

#include <string>
#include <string_view>

namespace engine::builtins {

// Windows-1250 bytes as UTF-8; the five bytes the code page leaves unassigned stand for
// themselves.
std::string windows1250ToUtf8(std::string_view bytes);

} // namespace engine::builtins
