// A token of SQL or PL/SQL text, with where it stands in the text.
#pragma once

#include <string>

namespace engine::sql {

enum class TokenKind {
    Identifier,        // unquoted name; `text` is upper-cased
    QuotedIdentifier,  // "Name"; `text` is the name as written, without the quotes
    String,            // 'text'; `text` has the quotes removed and '' folded to '
    Number,            // 12, 1.5, .5, 1e3; `text` as written
    Bind,              // :name or :1; `text` is the name upper-cased, without the colon
    Operator,          // punctuation and operators; `text` is the operator ("||", ":=", "(", ...)
    End,               // end of text
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int offset = 0;   // 0-based offset of the token's first character in the text
    int length = 0;   // characters of the source the token spans
    int line = 1;     // 1-based
    int column = 1;   // 1-based
    // The text of a hint comment (/*+ ... */) just before the token, without its delimiters.
    std::string hint;

    bool is(TokenKind k) const { return kind == k; }
    bool isOperator(const char* op) const { return kind == TokenKind::Operator && text == op; }
    // An unquoted identifier spelled `word` (compare in upper case): keywords are identifiers.
    bool isWord(const char* word) const { return kind == TokenKind::Identifier && text == word; }
};

// Oracle's reserved words: such a word cannot name a column, table or alias unless quoted.
bool isReservedWord(const std::string& upperWord);

} // namespace engine::sql
