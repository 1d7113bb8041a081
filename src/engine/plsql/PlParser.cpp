// The parser's token cursor and its entry points for anonymous blocks and CREATE statements.
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"
#include "engine/plsql/SourcePosition.h"
#include "engine/sql/Lexer.h"

#include <algorithm>

#include <charconv>
#include <cstdio>

namespace engine::plsql {

std::string plsText(int number, const std::string& text) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "PLS-%05d: ", number);
    return prefix + text;
}

namespace {

// The lexer's complaint as a compile error at its place, so that a stored unit with a stray
// character is kept INVALID with its error like any other.
std::vector<sql::Token> tokens(std::string_view text) {
    try {
        return sql::Lexer::tokenize(text);
    } catch (const OraError& e) {
        const std::string whole(text);
        const int offset = std::max(0, std::min(e.offset(), static_cast<int>(whole.size())));
        int line = 1, column = 1;
        lineColumnOf(whole, offset, line, column);
        if (e.code() == 911) {
            const std::string symbol = offset < static_cast<int>(whole.size()) ? whole.substr(offset, 1) : std::string("end-of-file");
            throw PlCompileError(plsText(103, "Encountered the symbol \"" + symbol + "\" when expecting one of the following:\n\n"
                                                  "   begin declare end exception exit for goto if loop null raise return select update while"),
                                 offset, line, column, 103);
        }
        throw PlCompileError(e.message(), offset, line, column, e.code());
    }
}

} // namespace

PlParser::PlParser(std::string_view text) : text_(text), tokens_(tokens(text)) {}

const sql::Token& PlParser::peek(std::size_t ahead) const {
    std::size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

const sql::Token& PlParser::advance() {
    const sql::Token& t = peek();
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return t;
}

bool PlParser::acceptWord(const char* word) {
    if (!isWord(word)) return false;
    advance();
    return true;
}

bool PlParser::acceptOp(const char* op) {
    if (!isOp(op)) return false;
    advance();
    return true;
}

void PlParser::expectWord(const char* word) {
    if (!acceptWord(word)) unexpected(word);
}

void PlParser::expectOp(const char* op) {
    if (!acceptOp(op)) unexpected(op);
}

std::string PlParser::expectName() {
    const sql::Token& t = peek();
    if (isName(t)) {
        advance();
        return t.text;
    }
    unexpected("an identifier");
}

void PlParser::unexpected(const std::string& expecting) const {
    const sql::Token& t = peek();
    std::string symbol;
    switch (t.kind) {
    case sql::TokenKind::End: symbol = "end-of-file"; break;
    case sql::TokenKind::String: symbol = "'" + t.text + "'"; break;
    case sql::TokenKind::Bind: symbol = ":" + t.text; break;
    default: symbol = t.text;
    }
    std::string message = "Encountered the symbol \"" + symbol + "\" when expecting one of the following:\n\n";
    message += expecting.empty() ? "   begin declare end exception exit for goto if loop null raise return select update while" : "   " + expecting;
    throw PlCompileError(plsText(103, message), t.offset, t.line, t.column, 103);
}

PlParser::Nested::Nested(PlParser& parser) : parser_(parser) {
    if (++parser_.nesting_ > kMaxNesting) {
        --parser_.nesting_;
        const sql::Token& t = parser_.peek();
        throw PlCompileError(plsText(102, "parser stack overflow because nesting is too deep"), t.offset, t.line,
                             t.column, 102);
    }
}

std::optional<std::int64_t> PlParser::wholeNumber(const sql::Token& t) {
    if (!t.is(sql::TokenKind::Number)) return std::nullopt;
    std::int64_t value = 0;
    const char* end = t.text.data() + t.text.size();
    auto [at, error] = std::from_chars(t.text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

void PlParser::failAt(const sql::Token& t, int pls, const std::string& text) const {
    throw PlCompileError(plsText(pls, text), t.offset, t.line, t.column, pls);
}

void PlParser::refuse(const std::string& feature) const {
    const sql::Token& t = peek();
    throw PlCompileError(unimplemented(feature).message(), t.offset, t.line, t.column, 3001);
}

Unit PlParser::parseAnonymous() {
    Unit unit;
    unit.kind = UnitKind::Anonymous;
    if (isWord("CALL")) {
        // CALL proc(args) is a one-statement block.
        SourcePos pos = here();
        advance();
        auto block = std::make_shared<Block>();
        block->pos = pos;
        auto stmt = parseNameStatement();
        // CALL function(args) INTO :result gives the bind the function's value
        if (stmt->kind == StmtKind::Call && acceptWord("INTO")) {
            stmt->kind = StmtKind::Assign;
            stmt->target = parseTarget();
        }
        block->body.push_back(stmt);
        acceptOp(";");
        unit.block = block;
    } else {
        std::string label;
        if (acceptOp("<<")) {
            label = expectName();
            expectOp(">>");
        }
        unit.block = parseBlock(label);
        acceptOp(";");
    }
    acceptOp("/");
    if (!peek().is(sql::TokenKind::End)) unexpected("end-of-file");
    return unit;
}

} // namespace engine::plsql
