// The conditions and operators of collections and of objects' types, read as calls named after
// them ("MEMBER OF", "MULTISET UNION DISTINCT", "IS OF", "TREAT" ...) that PL/SQL evaluates; SQL
// refuses them by name.
#include "engine/sql/Parser.h"

namespace engine::sql {

using namespace ast;

namespace {

ExprPtr negatedIf(bool negated, ExprPtr e) {
    if (!negated) return e;
    auto n = std::make_shared<Expr>();
    n->kind = ExprKind::Not;
    n->offset = e->offset;
    n->args = {e};
    return n;
}

} // namespace

ExprPtr Parser::parseCollectionCondition(const ExprPtr& left) {
    const int offset = left->offset;
    const bool notBefore = current().isWord("NOT") && (peek(1).isWord("MEMBER") || peek(1).isWord("SUBMULTISET"));
    if (current().isWord("MEMBER") || current().isWord("SUBMULTISET") || notBefore) {
        if (notBefore) advance();
        const std::string name = advance().text == "MEMBER" ? "MEMBER OF" : "SUBMULTISET";
        acceptWord("OF");
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Call;
        e->offset = offset;
        e->parts = {name};
        e->hasParens = true;
        e->args = {left, parseArithmetic()};
        return negatedIf(notBefore, e);
    }
    const bool isNot = current().isWord("IS") && peek(1).isWord("NOT");
    const std::size_t at = isNot ? 2 : 1;
    if (current().isWord("IS") && peek(at).isWord("OF")) {
        // x IS [NOT] OF [TYPE] ([ONLY] [schema.]type, ...): each type travels as a text argument
        advance();
        if (isNot) advance();
        advance();
        acceptWord("TYPE");
        expectOperator("(", 906);
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Call;
        e->offset = offset;
        e->parts = {"IS OF"};
        e->hasParens = true;
        e->args = {left};
        do {
            auto type = std::make_shared<Expr>();
            type->kind = ExprKind::StringLiteral;
            type->offset = current().offset;
            if (acceptWord("ONLY")) type->text = "ONLY ";
            if (!current().is(TokenKind::Identifier) && !current().is(TokenKind::QuotedIdentifier)) fail(902, current());
            type->text += advance().text;
            while (acceptOperator(".")) type->text += "." + advance().text;
            e->args.push_back(type);
        } while (acceptOperator(","));
        expectOperator(")", 907);
        return negatedIf(isNot, e);
    }
    if (current().isWord("IS") && ((peek(at).isWord("A") && peek(at + 1).isWord("SET")) || peek(at).isWord("EMPTY"))) {
        advance();
        if (isNot) advance();
        std::string name = "IS EMPTY";
        if (!acceptWord("EMPTY")) {
            advance();
            advance();
            name = "IS A SET";
        }
        auto e = std::make_shared<Expr>();
        e->kind = ExprKind::Call;
        e->offset = offset;
        e->parts = {name};
        e->hasParens = true;
        e->args = {left};
        return negatedIf(isNot, e);
    }
    return nullptr;
}

ExprPtr Parser::parseMultisetOperator(const ExprPtr& left) {
    advance();   // MULTISET
    std::string name = "MULTISET " + advance().text;
    if (acceptWord("DISTINCT")) name += " DISTINCT";
    else acceptWord("ALL");
    auto e = std::make_shared<Expr>();
    e->kind = ExprKind::Call;
    e->offset = left->offset;
    e->parts = {name};
    e->hasParens = true;
    e->args = {left, parseTerm()};
    return e;
}

void Parser::parseTreat(Expr& call) {
    ExprPtr value = parseArithmetic();
    expectWord("AS", 905);
    if (current().isWord("REF")) fail(3001, current(), "TREAT AS REF");
    auto type = std::make_shared<Expr>();
    type->kind = ExprKind::StringLiteral;
    type->offset = current().offset;
    if (!current().is(TokenKind::Identifier) && !current().is(TokenKind::QuotedIdentifier)) fail(902, current());
    type->text = advance().text;
    while (acceptOperator(".")) type->text += "." + advance().text;
    expectOperator(")", 907);
    call.args = {value, type};
}

} // namespace engine::sql
