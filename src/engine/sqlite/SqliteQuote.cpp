// Quoting by doubling the quote character, the one escape SQLite knows.
#include "engine/sqlite/SqliteQuote.h"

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

std::string quoteIdentifier(std::string_view name) { return quoted(name, '"'); }
std::string quoteLiteral(std::string_view text) { return quoted(text, '\''); }

} // namespace engine::sqlite
