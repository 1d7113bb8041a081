// The parser's token cursor and the statement entry point.
#include "engine/sql/Parser.h"

#include "engine/OraError.h"

#include <set>

namespace engine::sql {

Parser::Parser(std::vector<Token> tokens, std::size_t position) : owned_(std::move(tokens)), pos_(position) {
    if (owned_.empty() || owned_.back().kind != TokenKind::End) {
        Token end;
        end.offset = owned_.empty() ? 0 : owned_.back().offset + owned_.back().length;
        owned_.push_back(end);
    }
}

Parser::Parser(const std::vector<Token>& tokens, std::size_t position, PlSql)
    : tokens_(&tokens), pos_(position), plsql_(true) {}

const Token& Parser::peek(std::size_t ahead) const {
    std::size_t p = pos_ + ahead;
    return p < tokens_->size() ? (*tokens_)[p] : tokens_->back();
}

const Token& Parser::advance() {
    const Token& t = current();
    if (pos_ + 1 < tokens_->size()) ++pos_;
    return t;
}

bool Parser::acceptWord(const char* word) {
    if (!current().isWord(word)) return false;
    advance();
    return true;
}

bool Parser::acceptOperator(const char* op) {
    if (!current().isOperator(op)) return false;
    advance();
    return true;
}

void Parser::expectWord(const char* word, int code) {
    if (!acceptWord(word)) fail(code, current());
}

void Parser::expectOperator(const char* op, int code) {
    if (!acceptOperator(op)) fail(code, current());
}

void Parser::fail(int code, const Token& at, const std::string& detail) const {
    // A stray semicolon is reported as such wherever it stands, as Oracle does.
    if (at.isOperator(";")) throw oraError(911, {}, at.offset);
    if (code == 3001) throw unimplemented(detail, at.offset);
    throw oraError(code, detail, at.offset);
}

Parser::Deeper::Deeper(Parser& parser, int levels, bool query) : parser_(parser), query_(query), levels_(levels) {
    parser_.depth_ += levels;
    if (query_) ++parser_.queryDepth_;
    parser_.checkDepth();
}

Parser::Deeper::~Deeper() {
    parser_.depth_ -= levels_;
    if (query_) --parser_.queryDepth_;
}

void Parser::Deeper::another() {
    ++levels_;
    ++parser_.depth_;
    parser_.checkDepth();
}

void Parser::checkDepth() const {
    if (queryDepth_ > kMaxQueryDepth) throw oraError(1778, {}, current().offset);
    // A subquery's own level counts toward the subqueries' limit only.
    if (depth_ - queryDepth_ > kMaxExpressionDepth) throw oraError(3095, std::to_string(kMaxExpressionDepth), current().offset);
}

ast::ExprPtr Parser::both(ast::ExprPtr a, ast::ExprPtr b) {
    if (!a) return b;
    if (!b) return a;
    auto e = makeExpr(ast::ExprKind::And, a->offset);
    e->args = {a, b};
    return e;
}

bool Parser::isClauseWord(const std::string& w) {
    static const std::set<std::string> words = {
        "INNER", "LEFT", "RIGHT", "FULL", "JOIN", "CROSS", "NATURAL", "OUTER", "ON", "USING",
        "CONNECT", "START", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "MINUS", "INTERSECT",
        "FOR", "RETURNING", "RETURN", "SET", "VALUES", "FROM", "INTO", "LOG", "PARTITION"};
    return words.count(w) > 0;
}

bool Parser::atName() const {
    const Token& t = current();
    if (t.kind == TokenKind::QuotedIdentifier) return true;
    return t.kind == TokenKind::Identifier && !isReservedWord(t.text);
}

std::string Parser::takeName(int codeWhenMissing) {
    if (!atName()) fail(codeWhenMissing, current());
    return advance().text;
}

ast::Statement Parser::parseStatement() {
    ast::Statement statement;
    const Token& first = current();
    if (first.isWord("SELECT") || first.isWord("WITH") || first.isOperator("(")) {
        statement.type = ast::StatementType::Select;
        statement.query = parseQuery();
    } else if (first.isWord("INSERT") && (peek(1).isWord("ALL") || peek(1).isWord("FIRST"))) {
        // run as MERGE is: one statement made of parts
        statement.type = ast::StatementType::Merge;
        statement.mergeParts = parseMultitableInsert();
    } else if (first.isWord("INSERT")) {
        statement.type = ast::StatementType::Insert;
        statement.insert = parseInsert();
    } else if (first.isWord("UPDATE")) {
        statement.type = ast::StatementType::Update;
        statement.update = parseUpdate();
    } else if (first.isWord("DELETE")) {
        statement.type = ast::StatementType::Delete;
        statement.del = parseDelete();
    } else if (first.isWord("MERGE")) {
        statement.type = ast::StatementType::Merge;
        statement.mergeParts = parseMerge();
    } else {
        fail(900, first);
    }
    if (!current().is(TokenKind::End)) fail(933, current());
    return statement;
}

} // namespace engine::sql
