// Tokenizer shared by the SQL and PL/SQL front ends.
#include "engine/sql/Lexer.h"

#include "engine/OraError.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace engine::sql {

bool isReservedWord(const std::string& w) {
    static const std::set<std::string> words = {
        "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUDIT", "BETWEEN", "BY",
        "CHAR", "CHECK", "CLUSTER", "COLUMN", "COMMENT", "COMPRESS", "CONNECT", "CREATE",
        "CURRENT", "DATE", "DECIMAL", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "ELSE",
        "EXCLUSIVE", "EXISTS", "FILE", "FLOAT", "FOR", "FROM", "GRANT", "GROUP", "HAVING",
        "IDENTIFIED", "IMMEDIATE", "IN", "INCREMENT", "INDEX", "INITIAL", "INSERT", "INTEGER",
        "INTERSECT", "INTO", "IS", "LEVEL", "LIKE", "LOCK", "LONG", "MAXEXTENTS", "MINUS",
        "MLSLABEL", "MODE", "MODIFY", "NOAUDIT", "NOCOMPRESS", "NOT", "NOWAIT", "NULL", "NUMBER",
        "OF", "OFFLINE", "ON", "ONLINE", "OPTION", "OR", "ORDER", "PCTFREE", "PRIOR",
        "PRIVILEGES", "PUBLIC", "RAW", "RENAME", "RESOURCE", "REVOKE", "ROW", "ROWID", "ROWNUM",
        "ROWS", "SELECT", "SESSION", "SET", "SHARE", "SIZE", "SMALLINT", "START", "SUCCESSFUL",
        "SYNONYM", "SYSDATE", "TABLE", "THEN", "TO", "TRIGGER", "UID", "UNION", "UNIQUE",
        "UPDATE", "USER", "VALIDATE", "VALUES", "VARCHAR", "VARCHAR2", "VIEW", "WHENEVER",
        "WHERE", "WITH"};
    return words.count(w) > 0;
}

Lexer::Lexer(std::string_view text) : text_(text) {}

char Lexer::peek(int ahead) const {
    int p = pos_ + ahead;
    return p < static_cast<int>(text_.size()) ? text_[p] : '\0';
}

// A NUL is a character like any other: only the end of the text ends it.
bool Lexer::more(int ahead) const { return pos_ + ahead < static_cast<int>(text_.size()); }

void Lexer::advance(int count) {
    for (int i = 0; i < count && pos_ < static_cast<int>(text_.size()); ++i) {
        char c = text_[pos_++];
        if (c == '\n' || (c == '\r' && peek() != '\n')) {
            ++line_;
            column_ = 1;
        } else if (c != '\r') {
            ++column_;
        }
    }
}

void Lexer::skipSpaceAndComments() {
    for (;;) {
        if (!more()) return;
        char c = peek();
        if (std::isspace(static_cast<unsigned char>(c))) {
            advance();
        } else if (c == '-' && peek(1) == '-') {
            while (more() && peek() != '\n' && peek() != '\r') advance();
        } else if (c == '/' && peek(1) == '*') {
            int start = pos_;
            advance(2);
            while (more() && !(peek() == '*' && peek(1) == '/')) advance();
            if (!more()) throw oraError(1742, {}, start);
            // Hints stay with the token they precede; the query block reads them.
            if (pos_ > start + 2 && text_[start + 2] == '+') hint_ = std::string(text_.substr(start + 3, pos_ - start - 3));
            advance(2);
        } else {
            return;
        }
    }
}

static bool isIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}
static bool isIdentPart(char c) {
    return isIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}
static std::string upper(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return r;
}

Token Lexer::next() {
    skipSpaceAndComments();
    Token t;
    t.offset = pos_;
    t.line = line_;
    t.column = column_;
    char c = peek();
    t.hint = std::move(hint_);
    hint_.clear();
    auto finish = [&](TokenKind kind, std::string text) {
        t.kind = kind;
        t.text = std::move(text);
        t.length = pos_ - t.offset;
        return t;
    };
    if (!more()) return finish(TokenKind::End, "");

    // N'...' and NQ'[...]': national character literals, kept as the same text
    if ((c == 'n' || c == 'N') &&
        (peek(1) == '\'' || ((peek(1) == 'q' || peek(1) == 'Q') && peek(2) == '\'' && more(3)))) {
        advance();
        c = peek();
    }
    if (isIdentStart(c)) {
        // q'[...]' quoting
        if ((c == 'q' || c == 'Q') && peek(1) == '\'' && more(2)) {
            char open = peek(2);
            char close = open == '[' ? ']' : open == '(' ? ')' : open == '{' ? '}' : open == '<' ? '>' : open;
            advance(3);
            std::string s;
            while (more() && !(peek() == close && peek(1) == '\'')) { s += peek(); advance(); }
            if (!more()) throw oraError(1756, "quoted string not properly terminated", t.offset);
            advance(2);
            return finish(TokenKind::String, s);
        }
        int start = pos_;
        while (isIdentPart(peek())) advance();
        return finish(TokenKind::Identifier, upper(text_.substr(start, pos_ - start)));
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
        int start = pos_;
        while (std::isdigit(static_cast<unsigned char>(peek()))) advance();
        if (peek() == '.' && peek(1) != '.') {
            advance();
            while (std::isdigit(static_cast<unsigned char>(peek()))) advance();
        }
        if ((peek() == 'e' || peek() == 'E') &&
            (std::isdigit(static_cast<unsigned char>(peek(1))) ||
             ((peek(1) == '+' || peek(1) == '-') && std::isdigit(static_cast<unsigned char>(peek(2)))))) {
            advance(2);
            while (std::isdigit(static_cast<unsigned char>(peek()))) advance();
        }
        std::string number(text_.substr(start, pos_ - start));
        // 1.5f and 2d: BINARY_FLOAT and BINARY_DOUBLE literals, kept as numbers.
        const char suffix = peek();
        if ((suffix == 'f' || suffix == 'F' || suffix == 'd' || suffix == 'D') && !isIdentPart(peek(1))) advance();
        return finish(TokenKind::Number, number);
    }
    if (c == '\'') {
        advance();
        std::string s;
        for (;;) {
            if (!more()) throw oraError(1756, "quoted string not properly terminated", t.offset);
            char d = peek();
            if (d == '\'') {
                if (more(1) && peek(1) == '\'') { s += '\''; advance(2); continue; }
                advance();
                break;
            }
            s += d;
            advance();
        }
        return finish(TokenKind::String, s);
    }
    if (c == '"') {
        advance();
        std::string s;
        while (more() && peek() != '"') {
            if (peek() == '\0') throw oraError(911, "", pos_);
            s += peek();
            advance();
        }
        if (!more()) throw oraError(1740, "missing double quote in identifier", t.offset);
        advance();
        if (s.empty()) throw oraError(1741, "illegal zero-length identifier", t.offset);
        return finish(TokenKind::QuotedIdentifier, s);
    }
    if (c == ':' && (isIdentStart(peek(1)) || std::isdigit(static_cast<unsigned char>(peek(1))) || peek(1) == '"')) {
        advance();
        if (peek() == '"') {
            advance();
            std::string s;
            while (more() && peek() != '"') { s += peek(); advance(); }
            advance();
            return finish(TokenKind::Bind, s);
        }
        int start = pos_;
        while (isIdentPart(peek())) advance();
        return finish(TokenKind::Bind, upper(text_.substr(start, pos_ - start)));
    }
    static const char* twoChar[] = {"||", ":=", "=>", "..", "<>", "!=", "^=", "~=", "<=", ">=", "**", "<<", ">>"};
    for (const char* op : twoChar) {
        if (c == op[0] && peek(1) == op[1]) {
            advance(2);
            return finish(TokenKind::Operator, op);
        }
    }
    // [ ] { } ? | ^ belong to MODEL cell references and MATCH_RECOGNIZE patterns, which the
    // parser names before it refuses them.
    static const std::string_view single = "+-*/=<>(),.;:@%![]{}?|^";
    if (single.find(c) != std::string_view::npos) {
        advance();
        return finish(TokenKind::Operator, std::string(1, c));
    }
    throw oraError(911, "", t.offset);
}

std::vector<Token> Lexer::tokenize(std::string_view text) {
    Lexer lexer(text);
    std::vector<Token> tokens;
    for (;;) {
        tokens.push_back(lexer.next());
        if (tokens.back().kind == TokenKind::End) break;
    }
    return tokens;
}

} // namespace engine::sql
