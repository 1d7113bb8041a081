// Splits SQL and PL/SQL text into tokens, one at a time; comments and hints are skipped.
#pragma once

#include "engine/sql/Token.h"

#include <string_view>
#include <vector>

namespace engine::sql {

class Lexer {
public:
    explicit Lexer(std::string_view text);

    // The next token; TokenKind::End at the end, again on every later call.
    // An unterminated string, quoted name or comment, or a character that starts no token (a NUL
    // outside a literal among them), throws ORA-01756 / ORA-01740 / ORA-01742 / ORA-00911 with
    // its offset.
    Token next();

    // All tokens up to and including the End token.
    static std::vector<Token> tokenize(std::string_view text);

private:
    void skipSpaceAndComments();
    char peek(int ahead = 0) const;
    bool more(int ahead = 0) const;
    void advance(int count = 1);

    std::string_view text_;
    int pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    std::string hint_;   // a hint comment skipped before the next token
};

} // namespace engine::sql
