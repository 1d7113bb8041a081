// UTF-8 text as code points, since Oracle's lengths and positions count characters, not bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::builtins {

// A byte that is not part of a valid sequence stands for the code point of the same value.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);
std::string encodeUtf8(char32_t codePoint);

// Counting characters where the text lies, for the functions that only count and cut: a month's
// log piece is measured once per line, and decoding it whole each time made that quadratic.
// `wellFormed`: every sequence is whole (as decodeUtf8 reads it), so that byte offsets found
// here cut between characters and a cut piece is the same bytes decode and encode would give.
struct Utf8Scan {
    std::size_t characters = 0;
    bool wellFormed = true;
    bool ascii = true;   // then characters and bytes are the same
};
Utf8Scan scanUtf8(std::string_view text);
// Whether every byte is ASCII: a quicker test than a scan, for the text most functions are given.
bool isAscii(std::string_view text);

// The byte offset of the character `index` (counted from 0) of well-formed text, or its size
// when the text has fewer characters.
std::size_t utf8Offset(std::string_view text, std::size_t index, std::size_t from = 0);
// The number of characters in well-formed text's bytes [0, end).
std::size_t utf8Count(std::string_view text, std::size_t end);

} // namespace engine::builtins
