// Quoting by doubling the quote character, the one escape SQLite knows.
#include "engine/sqlite/SqliteQuote.h"

#include <algorithm>

namespace engine::sqlite {

namespace {

std::string quoted(std::string_view text, char quote) {
    std::string r(1, quote);
    for (char c : text) {
        if (c == quote) r += quote;
        r += c;
    }
    return r + quote;
}

} // namespace

std::string quoteIdentifier(std::string_view name) {
    // SQLite reads statement text only up to a NUL; a name derived from a literal holding one (a
    // column's heading) keeps a stand-in, the same wherever this name is quoted.
    if (name.find('\0') == std::string_view::npos) return quoted(name, '"');
    std::string stand(name);
    std::replace(stand.begin(), stand.end(), '\0', '\x01');
    return quoted(stand, '"');
}
std::string quoteLiteral(std::string_view text) {
    // SQLite reads statement text only up to a NUL, so a NUL inside a value is spliced in by char(0).
    if (text.find('\0') == std::string_view::npos) return quoted(text, '\'');
    std::string r = "(";
    std::size_t start = 0;
    for (std::size_t nul = text.find('\0'); nul != std::string_view::npos; nul = text.find('\0', start)) {
        r += quoted(text.substr(start, nul - start), '\'') + "||char(0)||";
        start = nul + 1;
    }
    return r + quoted(text.substr(start), '\'') + ")";
}

} // namespace engine::sqlite
