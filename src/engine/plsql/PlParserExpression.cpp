// PL/SQL expressions: read by the SQL expression parser (one grammar for both languages, with
// PL/SQL's own forms switched on), then turned into the PL/SQL tree the checker binds.
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"
#include "engine/builtins/NumberText.h"
#include "engine/sql/Parser.h"

#include <algorithm>

namespace engine::plsql {

namespace {

namespace ast = sql::ast;

const char* const kExpressionStart =
    "( - + case mod new not null <an identifier> <a bind variable> <a number> <a single-quoted string>";

ExprPtr node(ExprKind kind, SourcePos pos) {
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->pos = pos;
    return e;
}

} // namespace

ExprPtr PlParser::parseExpression() { return parseSqlExpression(true); }
ExprPtr PlParser::parseAdditive() { return parseSqlExpression(false); }

ExprPtr PlParser::parseSqlExpression(bool condition) {
    sql::Parser parser(tokens_, pos_, sql::Parser::PlSql{});
    ast::ExprPtr parsed;
    try {
        parsed = condition ? parser.parseCondition() : parser.parseExpression();
    } catch (const OraError& e) {
        // Not covered, or nested too deep: said as the SQL parser says it.
        if (e.code() == 3001 || e.code() == 3095 || e.code() == 1778) {
            SourcePos at = posAt(e.offset());
            throw PlCompileError(e.message(), at.offset, at.line, at.column, e.code());
        }
        // The SQL parser's complaint, in PL/SQL's words, at the same token.
        std::size_t at = parser.position();
        for (std::size_t i = pos_; i < tokens_.size(); ++i)
            if (tokens_[i].offset == e.offset()) at = i;
        pos_ = at;
        unexpected(kExpressionStart);
    }
    pos_ = parser.position();
    return lower(*parsed);
}

SourcePos PlParser::posAt(int offset) const {
    auto it = std::lower_bound(tokens_.begin(), tokens_.end(), offset,
                               [](const sql::Token& t, int o) { return t.offset < o; });
    if (it == tokens_.end()) it = tokens_.end() - 1;
    return posOf(*it);
}

ExprPtr PlParser::lower(const ast::Expr& e) {
    SourcePos pos = posAt(e.offset);
    auto lowered = [&](ExprKind kind) {
        auto out = node(kind, pos);
        out->op = e.text;
        out->negated = e.negated;
        out->hasOperand = e.hasOperand;
        out->hasElse = e.hasElse;
        for (const auto& a : e.args) out->args.push_back(lower(*a));
        return out;
    };
    switch (e.kind) {
    case ast::ExprKind::NumberLiteral: {
        auto out = node(ExprKind::Literal, pos);
        auto n = builtins::textToNumber(e.text);
        if (!n) throw PlCompileError(plsText(103, "Encountered the symbol \"" + e.text + "\""), pos.offset, pos.line, pos.column, 103);
        out->value = *n;
        out->literalType = PlType::of(BaseType::Number);
        return out;
    }
    case ast::ExprKind::StringLiteral: {
        auto out = node(ExprKind::Literal, pos);
        out->value = Value::text(e.text);
        out->literalType = PlType::of(BaseType::Varchar2, static_cast<int>(e.text.size()));
        return out;
    }
    case ast::ExprKind::Null: {
        auto out = node(ExprKind::Literal, pos);
        out->literalType = PlType::of(BaseType::Unknown);
        return out;
    }
    case ast::ExprKind::Bind: {
        if (!e.parts.empty()) {
            // :NEW.column: a field of the trigger's correlation record
            auto out = node(ExprKind::Name, pos);
            out->parts = {e.text, e.parts[0]};
            return out;
        }
        auto out = node(ExprKind::Bind, pos);
        out->text = e.text;
        return out;
    }
    case ast::ExprKind::Name: {
        if (e.parts.size() == 1 && (e.parts[0] == "TRUE" || e.parts[0] == "FALSE")) {
            auto out = node(ExprKind::Literal, pos);
            out->value = Value::integer(e.parts[0] == "TRUE" ? 1 : 0);
            out->literalType = PlType::of(BaseType::Boolean);
            return out;
        }
        auto out = node(ExprKind::Name, pos);
        out->parts = e.parts;
        return out;
    }
    case ast::ExprKind::Attribute: {
        auto out = node(ExprKind::CursorAttribute, pos);
        out->parts = e.parts;
        if (e.text == "FOUND") out->attr = CursorAttr::Found;
        else if (e.text == "NOTFOUND") out->attr = CursorAttr::NotFound;
        else if (e.text == "ISOPEN") out->attr = CursorAttr::IsOpen;
        else if (e.text == "ROWCOUNT") out->attr = CursorAttr::RowCount;
        else throw PlCompileError(plsText(103, "Encountered the symbol \"" + e.text +
                                                   "\" when expecting one of the following:\n\n   FOUND NOTFOUND ISOPEN ROWCOUNT"),
                                  pos.offset, pos.line, pos.column, 103);
        return out;
    }
    case ast::ExprKind::Call: {
        auto out = lowered(ExprKind::Call);
        out->op.clear();
        out->text = e.text;   // v(i).field
        out->parts = e.parts;
        out->hasParens = e.hasParens;
        out->argNames = e.argNames;
        out->argNames.resize(out->args.size());
        return out;
    }
    case ast::ExprKind::Unary: return lowered(ExprKind::Unary);
    case ast::ExprKind::Binary: return lowered(ExprKind::Binary);
    case ast::ExprKind::Compare: return lowered(ExprKind::Compare);
    case ast::ExprKind::And: return lowered(ExprKind::And);
    case ast::ExprKind::Or: return lowered(ExprKind::Or);
    case ast::ExprKind::Not: return lowered(ExprKind::Not);
    case ast::ExprKind::IsNull: return lowered(ExprKind::IsNull);
    case ast::ExprKind::Like: return lowered(ExprKind::Like);
    case ast::ExprKind::Between: return lowered(ExprKind::Between);
    case ast::ExprKind::InList: return lowered(ExprKind::InList);
    case ast::ExprKind::Case: return lowered(ExprKind::Case);
    case ast::ExprKind::Quantified: {
        // x op ANY (a, b) is x op a OR x op b; ALL joins them with AND, as SQL does
        if (e.query)
            throw PlCompileError(plsText(405, "subquery not allowed in this context"), pos.offset, pos.line, pos.column, 405);
        ExprPtr result;
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            auto test = node(ExprKind::Compare, pos);
            test->op = e.text;
            test->args = {lower(*e.args[0]), lower(*e.args[i])};
            if (!result) {
                result = test;
                continue;
            }
            auto joined = node(e.parts[0] == "ALL" ? ExprKind::And : ExprKind::Or, pos);
            joined->args = {result, test};
            result = joined;
        }
        return result;
    }
    case ast::ExprKind::InQuery:
    case ast::ExprKind::Exists:
    case ast::ExprKind::Subquery:
        throw PlCompileError(plsText(405, "subquery not allowed in this context"), pos.offset, pos.line, pos.column, 405);
    case ast::ExprKind::Prior:
    case ast::ExprKind::Row: break;
    }
    // PRIOR and row constructors are SQL's alone
    throw PlCompileError(plsText(103, "Encountered the symbol \"" + std::string(e.kind == ast::ExprKind::Prior ? "PRIOR" : "(") +
                                          "\" when expecting one of the following:\n\n   " + kExpressionStart),
                         pos.offset, pos.line, pos.column, 103);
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
        // v(i).field := ...
        if (isOp(".") && isName(peek(1))) {
            advance();
            e->text = advance().text;
        }
    }
    return e;
}

} // namespace engine::plsql
