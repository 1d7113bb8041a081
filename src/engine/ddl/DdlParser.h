// Reads DDL statements token by token: names, keywords and the raw text of embedded parts.
#pragma once

#include "engine/OraError.h"
#include "engine/sql/Token.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ddl {

// A possibly qualified object name as written ([owner.]name[@link]); owner empty when unqualified.
struct QualifiedName {
    std::string owner;
    std::string name;
    std::string link;
    int offset = -1;   // where the name starts in the statement
};

class DdlParser {
public:
    explicit DdlParser(std::string_view text);

    const sql::Token& peek(std::size_t ahead = 0) const;
    const sql::Token& next();
    std::size_t position() const { return pos_; }
    void setPosition(std::size_t pos) { pos_ = pos; }
    bool atEnd() const { return peek().is(sql::TokenKind::End); }

    bool isWord(const char* word, std::size_t ahead = 0) const { return peek(ahead).isWord(word); }
    bool isOperator(const char* op, std::size_t ahead = 0) const { return peek(ahead).isOperator(op); }
    bool acceptWord(const char* word);
    bool acceptWords(std::initializer_list<const char*> words);   // all in a row, or none taken
    bool acceptOperator(const char* op);
    void expectWord(const char* word);        // ORA-00905 missing keyword
    void expectOperator(const char* op);      // ORA-00906 "(", ORA-00907 ")", ORA-00917 ",", else 00933
    void expectEnd();                         // ORA-00911 for a trailing ';', else ORA-00933

    // A name: a quoted identifier as written, or an unquoted non-reserved word upper-cased.
    // `code` is the error when there is none (ORA-00903 table name, ORA-00904 column ...).
    std::string name(int code);
    bool atName() const;
    QualifiedName qualifiedName(int code, bool allowLink = false);
    std::vector<std::string> nameList(int code);   // ( a, b, ... ) including the parentheses
    std::int64_t integer();                        // an optionally signed whole number
    std::string number();                          // an optionally signed number as written
    std::string stringLiteral();                   // ORA-00905 when no string is there

    // Skips one balanced ( ... ) group, the opening parenthesis being current.
    void skipParenthesized();
    // The statement text from the start of token `first` up to the end of token `last - 1`.
    std::string_view textBetween(std::size_t first, std::size_t last) const;
    std::string_view textFrom(std::size_t first) const;   // to the end of the statement
    std::string_view text() const { return text_; }

    [[noreturn]] void fail(int code, const std::string& detail = {}) const;   // at the current token
    [[noreturn]] void failAt(int code, int offset, const std::string& detail = {}) const;

private:
    std::string_view text_;
    std::vector<sql::Token> tokens_;
    std::size_t pos_ = 0;
};

} // namespace engine::ddl
