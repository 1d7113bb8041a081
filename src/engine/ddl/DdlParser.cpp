// Token cursor for the DDL statements, with Oracle's errors for what is missing.
#include "engine/ddl/DdlParser.h"

#include "engine/sql/Lexer.h"

namespace engine::ddl {

using sql::TokenKind;

DdlParser::DdlParser(std::string_view text) : text_(text), tokens_(sql::Lexer::tokenize(text)) {}

const sql::Token& DdlParser::peek(std::size_t ahead) const {
    std::size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

const sql::Token& DdlParser::next() {
    const sql::Token& t = peek();
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return t;
}

bool DdlParser::acceptWord(const char* word) {
    if (!isWord(word)) return false;
    next();
    return true;
}

bool DdlParser::acceptWords(std::initializer_list<const char*> words) {
    std::size_t i = 0;
    for (const char* w : words)
        if (!isWord(w, i++)) return false;
    pos_ += words.size();
    return true;
}

bool DdlParser::acceptOperator(const char* op) {
    if (!isOperator(op)) return false;
    next();
    return true;
}

void DdlParser::expectWord(const char* word) {
    if (!acceptWord(word)) fail(905);
}

void DdlParser::expectOperator(const char* op) {
    if (acceptOperator(op)) return;
    std::string o(op);
    fail(o == "(" ? 906 : o == ")" ? 907 : o == "," ? 917 : 933);
}

void DdlParser::expectEnd() {
    if (atEnd()) return;
    if (isOperator(";")) fail(911);
    fail(933);
}

bool DdlParser::atName() const {
    const sql::Token& t = peek();
    if (t.is(TokenKind::QuotedIdentifier)) return true;
    return t.is(TokenKind::Identifier) && !sql::isReservedWord(t.text);
}

std::string DdlParser::name(int code) {
    if (!atName()) {
        switch (code) {
        case 904: fail(code, "\"" + peek().text + "\"");
        case 953: fail(code, "missing or invalid index name");
        case 959: fail(code, "tablespace '" + peek().text + "' does not exist");
        case 1935: fail(code, "missing user or role name");
        case 1937: fail(code, "missing or invalid role name");
        default: fail(code);
        }
    }
    return next().text;
}

QualifiedName DdlParser::qualifiedName(int code, bool allowLink) {
    QualifiedName q;
    q.offset = peek().offset;
    q.name = name(code);
    if (isOperator(".")) {
        next();
        q.owner = q.name;
        q.name = name(code);
    }
    if (allowLink && acceptOperator("@")) {
        // Link names may be dotted (ORVIAUDT.WORLD).
        q.link = name(code);
        while (acceptOperator(".")) q.link += "." + name(code);
    }
    return q;
}

std::vector<std::string> DdlParser::nameList(int code) {
    std::vector<std::string> names;
    expectOperator("(");
    do {
        names.push_back(name(code));
    } while (acceptOperator(","));
    expectOperator(")");
    return names;
}

std::string DdlParser::number() {
    std::string sign;
    if (isOperator("-") || isOperator("+")) sign = next().text == "-" ? "-" : "";
    if (!peek().is(TokenKind::Number)) fail(2017, "integer value required");
    return sign + next().text;
}

std::int64_t DdlParser::integer() {
    int offset = peek().offset;
    std::string n = number();
    if (n.find_first_of(".eE") != std::string::npos) failAt(2017, offset, "integer value required");
    try {
        return std::stoll(n);
    } catch (...) {
        failAt(2017, offset, "integer value required");
    }
}

std::string DdlParser::stringLiteral() {
    if (!peek().is(TokenKind::String)) fail(905);
    return next().text;
}

void DdlParser::skipParenthesized() {
    expectOperator("(");
    int depth = 1;
    while (depth > 0) {
        if (atEnd()) fail(907);
        const sql::Token& t = next();
        if (t.isOperator("(")) ++depth;
        else if (t.isOperator(")")) --depth;
    }
}

std::string_view DdlParser::textBetween(std::size_t first, std::size_t last) const {
    if (last <= first) return {};
    const sql::Token& a = tokens_[first];
    const sql::Token& b = tokens_[last - 1];
    return text_.substr(a.offset, b.offset + b.length - a.offset);
}

std::string_view DdlParser::textFrom(std::size_t first) const {
    std::size_t last = tokens_.size() - 1;   // the End token
    return textBetween(first, last);
}

void DdlParser::fail(int code, const std::string& detail) const { failAt(code, peek().offset, detail); }

void DdlParser::failAt(int code, int offset, const std::string& detail) const {
    if (code == 3001) throw unimplemented(detail, offset);
    throw oraError(code, detail, offset);
}

} // namespace engine::ddl
