// Parsing of PL/SQL expressions, with PL/SQL's own pieces: named arguments, cursor attributes,
// BOOLEAN literals.
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"

namespace engine::plsql {

namespace {

ExprPtr node(ExprKind kind, SourcePos pos) {
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->pos = pos;
    return e;
}

bool isCompareOp(const sql::Token& t) {
    static const char* ops[] = {"=", "<>", "!=", "^=", "~=", "<", "<=", ">", ">="};
    if (!t.is(sql::TokenKind::Operator)) return false;
    for (const char* op : ops)
        if (t.text == op) return true;
    return false;
}

} // namespace

ExprPtr PlParser::parseExpression() { return parseOr(); }

ExprPtr PlParser::parseOr() {
    ExprPtr left = parseAnd();
    while (isWord("OR")) {
        auto e = node(ExprKind::Or, here());
        advance();
        e->args = {left, parseAnd()};
        left = e;
    }
    return left;
}

ExprPtr PlParser::parseAnd() {
    ExprPtr left = parseNot();
    while (isWord("AND")) {
        auto e = node(ExprKind::And, here());
        advance();
        e->args = {left, parseNot()};
        left = e;
    }
    return left;
}

ExprPtr PlParser::parseNot() {
    if (isWord("NOT")) {
        auto e = node(ExprKind::Not, here());
        advance();
        e->args = {parseNot()};
        return e;
    }
    return parseComparison();
}

ExprPtr PlParser::parseComparison() {
    ExprPtr left = parseAdditive();
    SourcePos pos = here();
    if (isCompareOp(peek())) {
        auto e = node(ExprKind::Compare, pos);
        std::string op = advance().text;
        if (op == "!=" || op == "^=" || op == "~=") op = "<>";
        e->op = op;
        e->args = {left, parseAdditive()};
        return e;
    }
    if (acceptWord("IS")) {
        auto e = node(ExprKind::IsNull, pos);
        e->negated = acceptWord("NOT");
        expectWord("NULL");
        e->args = {left};
        return e;
    }
    bool negated = false;
    if (isWord("NOT") && (isWord("LIKE", 1) || isWord("BETWEEN", 1) || isWord("IN", 1))) {
        advance();
        negated = true;
    }
    if (acceptWord("LIKE")) {
        auto e = node(ExprKind::Like, pos);
        e->negated = negated;
        e->args = {left, parseAdditive()};
        if (acceptWord("ESCAPE")) e->args.push_back(parseAdditive());
        return e;
    }
    if (acceptWord("BETWEEN")) {
        auto e = node(ExprKind::Between, pos);
        e->negated = negated;
        ExprPtr low = parseAdditive();
        expectWord("AND");
        e->args = {left, low, parseAdditive()};
        return e;
    }
    if (acceptWord("IN")) {
        auto e = node(ExprKind::InList, pos);
        e->negated = negated;
        e->args = {left};
        expectOp("(");
        do e->args.push_back(parseAdditive());
        while (acceptOp(","));
        expectOp(")");
        return e;
    }
    return left;
}

ExprPtr PlParser::parseAdditive() {
    ExprPtr left = parseMultiplicative();
    while (isOp("+") || isOp("-") || isOp("||")) {
        auto e = node(ExprKind::Binary, here());
        e->op = advance().text;
        e->args = {left, parseMultiplicative()};
        left = e;
    }
    return left;
}

ExprPtr PlParser::parseMultiplicative() {
    ExprPtr left = parseUnary();
    while (isOp("*") || isOp("/") || isWord("MOD")) {
        auto e = node(ExprKind::Binary, here());
        e->op = advance().text;
        e->args = {left, parseUnary()};
        left = e;
    }
    return left;
}

ExprPtr PlParser::parseUnary() {
    if (isOp("-") || isOp("+")) {
        auto e = node(ExprKind::Unary, here());
        e->op = advance().text;
        e->args = {parseUnary()};
        return e;
    }
    return parsePower();
}

ExprPtr PlParser::parsePower() {
    ExprPtr left = parsePrimary();
    if (isOp("**")) {
        auto e = node(ExprKind::Binary, here());
        e->op = advance().text;
        e->args = {left, parseUnary()};
        return e;
    }
    return left;
}

ExprPtr PlParser::parsePrimary() {
    const sql::Token& t = peek();
    SourcePos pos = here();
    switch (t.kind) {
    case sql::TokenKind::Number: {
        advance();
        auto e = node(ExprKind::Literal, pos);
        auto n = builtins::textToNumber(t.text);
        if (!n) unexpected("a number");
        e->value = *n;
        e->literalType = PlType::of(BaseType::Number);
        return e;
    }
    case sql::TokenKind::String: {
        advance();
        auto e = node(ExprKind::Literal, pos);
        e->value = Value::text(t.text);
        e->literalType = PlType::of(BaseType::Varchar2, static_cast<int>(t.text.size()));
        return e;
    }
    case sql::TokenKind::Bind: {
        if (auto field = correlationField()) return field;
        advance();
        auto e = node(ExprKind::Bind, pos);
        e->text = t.text;
        return e;
    }
    case sql::TokenKind::Operator:
        if (t.isOperator("(")) {
            advance();
            ExprPtr inner = parseExpression();
            expectOp(")");
            return inner;
        }
        break;
    case sql::TokenKind::Identifier:
        if (t.text == "NULL") {
            advance();
            auto e = node(ExprKind::Literal, pos);
            e->literalType = PlType::of(BaseType::Unknown);
            return e;
        }
        if (t.text == "TRUE" || t.text == "FALSE") {
            advance();
            auto e = node(ExprKind::Literal, pos);
            e->value = Value::integer(t.text == "TRUE" ? 1 : 0);
            e->literalType = PlType::of(BaseType::Boolean);
            return e;
        }
        if (t.text == "CASE") {
            advance();
            return parseCase(pos);
        }
        if (t.text == "SELECT" || t.text == "EXISTS")
            throw PlCompileError(plsText(405, "subquery not allowed in this context"), t.offset, t.line, t.column, 405);
        if (t.text == "THEN" || t.text == "LOOP" || t.text == "END" || t.text == "ELSE" || t.text == "ELSIF" ||
            t.text == "AND" || t.text == "OR" || t.text == "WHEN")
            break;
        return parseNameExpression();
    case sql::TokenKind::QuotedIdentifier: return parseNameExpression();
    default: break;
    }
    unexpected("( - + case mod new not null <an identifier> <a bind variable> <a number> <a single-quoted string>");
}

ExprPtr PlParser::parseNameExpression() {
    auto e = node(ExprKind::Name, here());
    e->parts.push_back(expectName());
    while (isOp(".") && isName(peek(1))) {
        advance();
        e->parts.push_back(advance().text);
    }
    if (isOp("(")) {
        e->kind = ExprKind::Call;
        parseArguments(*e);
    }
    if (isOp("%") && e->kind == ExprKind::Name) {
        advance();
        std::string attr = expectName();
        e->kind = ExprKind::CursorAttribute;
        if (attr == "FOUND") e->attr = CursorAttr::Found;
        else if (attr == "NOTFOUND") e->attr = CursorAttr::NotFound;
        else if (attr == "ISOPEN") e->attr = CursorAttr::IsOpen;
        else if (attr == "ROWCOUNT") e->attr = CursorAttr::RowCount;
        else unexpected("FOUND NOTFOUND ISOPEN ROWCOUNT");
    }
    return e;
}

void PlParser::parseArguments(Expr& call) {
    expectOp("(");
    call.hasParens = true;
    if (acceptOp(")")) return;
    do {
        std::string name;
        if (isName(peek()) && isOp("=>", 1)) {
            name = advance().text;
            advance();
        }
        call.argNames.push_back(name);
        call.args.push_back(parseExpression());
    } while (acceptOp(","));
    expectOp(")");
}

ExprPtr PlParser::parseCase(SourcePos pos) {
    auto e = node(ExprKind::Case, pos);
    if (!isWord("WHEN")) {
        e->hasOperand = true;
        e->args.push_back(parseExpression());
    }
    while (acceptWord("WHEN")) {
        e->args.push_back(parseExpression());
        expectWord("THEN");
        e->args.push_back(parseExpression());
    }
    if (acceptWord("ELSE")) {
        e->hasElse = true;
        e->args.push_back(parseExpression());
    }
    expectWord("END");
    acceptWord("CASE");
    return e;
}

// A trigger's :NEW.column or :OLD.column: a field of the correlation record.
ExprPtr PlParser::correlationField() {
    if (!peek().is(sql::TokenKind::Bind) || !isOp(".", 1) ||
        !isName(peek(2)))
        return nullptr;
    auto e = node(ExprKind::Name, here());
    e->parts.push_back(advance().text);
    advance();
    e->parts.push_back(advance().text);
    return e;
}

ExprPtr PlParser::parseTarget() {
    if (auto field = correlationField()) return field;
    if (peek().is(sql::TokenKind::Bind)) {
        auto e = node(ExprKind::Bind, here());
        e->text = advance().text;
        return e;
    }
    auto e = node(ExprKind::Name, here());
    e->parts.push_back(expectName());
    while (isOp(".") && isName(peek(1))) {
        advance();
        e->parts.push_back(advance().text);
    }
    if (isOp("(")) {
        e->kind = ExprKind::Call;
        parseArguments(*e);
    }
    return e;
}

} // namespace engine::plsql
