// UTF-8 text as code points, since Oracle's lengths and positions count characters, not bytes.
#pragma once

#include <string>

namespace engine::builtins {

// A byte that is not part of a valid sequence stands for the code point of the same value.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);
std::string encodeUtf8(char32_t codePoint);

} // namespace engine::builtins
