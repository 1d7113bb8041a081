// Parsing of expressions and conditions, by precedence level.
#include "engine/sql/Parser.h"

#include "engine/OraError.h"

#include <set>

namespace engine::sql {

using ast::Expr;
using ast::ExprKind;
using ast::ExprPtr;

namespace {

ExprPtr makeBinary(ExprKind kind, const std::string& op, ExprPtr left, ExprPtr right) {
    auto e = Parser::makeExpr(kind, left->offset);
    e->text = op;
    e->args = {std::move(left), std::move(right)};
    return e;
}

// A chain of one associative operator longer than this is read as a balanced tree, so that its
// depth grows with the logarithm of its length (a generated 'a' || 'b' || ... of thousands of
// terms); shorter chains keep the left-to-right shape.
constexpr std::size_t kLeftDeepChain = 16;

ExprPtr balanced(ExprKind kind, const std::string& op, const std::vector<ExprPtr>& operands, std::size_t first,
                 std::size_t last) {
    if (last - first == 1) return operands[first];
    const std::size_t middle = first + (last - first) / 2;
    return makeBinary(kind, op, balanced(kind, op, operands, first, middle), balanced(kind, op, operands, middle, last));
}

ExprPtr chained(ExprKind kind, const std::string& op, const std::vector<ExprPtr>& operands) {
    if (operands.size() > kLeftDeepChain) return balanced(kind, op, operands, 0, operands.size());
    ExprPtr left = operands[0];
    for (std::size_t i = 1; i < operands.size(); ++i) left = makeBinary(kind, op, left, operands[i]);
    return left;
}

const char* comparisonOperator(const Token& t) {
    if (t.kind != TokenKind::Operator) return nullptr;
    if (t.text == "=" || t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=") return t.text.c_str();
    if (t.text == "<>" || t.text == "!=" || t.text == "^=" || t.text == "~=") return "<>";
    return nullptr;
}

// Words that may start an expression although Oracle reserves them.
bool isPseudoColumnWord(const std::string& w) {
    return w == "ROWID" || w == "ROWNUM" || w == "LEVEL" || w == "USER" || w == "UID" || w == "SYSDATE";
}

// PL/SQL reserves fewer words than SQL: a variable may be called ROW or LEVEL.
bool isPlSqlReservedWord(const std::string& w) {
    static const std::set<std::string> words = {
        "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AT", "BEGIN", "BETWEEN", "BY", "CASE", "CHECK", "CLUSTER",
        "CLUSTERS", "COLAUTH", "COLUMNS", "COMPRESS", "CONNECT", "CRASH", "CREATE", "CURSOR", "DECLARE", "DEFAULT",
        "DESC", "DISTINCT", "DROP", "ELSE", "ELSIF", "END", "EXCEPTION", "EXCLUSIVE", "EXISTS", "FETCH", "FOR",
        "FROM", "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING", "IDENTIFIED", "IF", "IN", "INDEX", "INDEXES",
        "INSERT", "INTERSECT", "INTO", "IS", "LIKE", "LOCK", "LOOP", "MINUS", "MODE", "NOCOMPRESS", "NOT", "NOWAIT",
        "NULL", "OF", "ON", "OPTION", "OR", "ORDER", "OVERLAPS", "PROCEDURE", "PUBLIC", "RESOURCE", "REVOKE",
        "SELECT", "SHARE", "SIZE", "START", "SUBTYPE", "TABAUTH", "TABLE", "THEN", "TO", "UNION", "UNIQUE",
        "UPDATE", "VALUES", "VIEW", "VIEWS", "WHEN", "WHERE", "WITH"};
    return words.count(w) > 0;
}

} // namespace

ExprPtr Parser::makeExpr(ExprKind kind, int offset) {
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    e->offset = offset;
    return e;
}

ExprPtr Parser::parseCondition() { return parseOr(); }
ExprPtr Parser::parseExpression() { return parseArithmetic(); }

bool Parser::atQueryStart() const {
    std::size_t i = 0;
    while (peek(i).isOperator("(")) ++i;
    return peek(i).isWord("SELECT") || peek(i).isWord("WITH");
}

ExprPtr Parser::parseOr() {
    Deeper deeper(*this, 0);
    std::vector<ExprPtr> operands{parseAnd()};
    while (current().isWord("OR")) {
        advance();
        if (operands.size() <= kLeftDeepChain) deeper.another();
        operands.push_back(parseAnd());
    }
    return chained(ExprKind::Or, "OR", operands);
}

ExprPtr Parser::parseAnd() {
    Deeper deeper(*this, 0);
    std::vector<ExprPtr> operands{parseNot()};
    while (current().isWord("AND")) {
        advance();
        if (operands.size() <= kLeftDeepChain) deeper.another();
        operands.push_back(parseNot());
    }
    return chained(ExprKind::And, "AND", operands);
}

ExprPtr Parser::parseNot() {
    if (current().isWord("NOT")) {
        Deeper deeper(*this, 1);
        int offset = advance().offset;
        auto e = makeExpr(ExprKind::Not, offset);
        e->args.push_back(parseNot());
        return e;
    }
    return parsePredicate();
}

ExprPtr Parser::parsePredicate() {
    if (current().isWord("EXISTS")) {
        int offset = advance().offset;
        expectOperator("(", 906);
        auto e = makeExpr(ExprKind::Exists, offset);
        e->query = parseQuery();
        expectOperator(")", 907);
        return e;
    }
    ExprPtr left = parseArithmetic();
    int offset = left->offset;
    if (const char* op = comparisonOperator(current())) {
        std::string opText = op;
        advance();
        if (current().isWord("ANY") || current().isWord("ALL") || current().isWord("SOME")) {
            auto e = makeExpr(ExprKind::Quantified, offset);
            e->text = opText;
            e->parts = {advance().text == "ALL" ? "ALL" : "ANY"};
            e->args.push_back(left);
            expectOperator("(", 906);
            if (atQueryStart()) {
                e->query = parseQuery();
            } else {
                do e->args.push_back(parseArithmetic());
                while (acceptOperator(","));
            }
            expectOperator(")", 907);
            return e;
        }
        return makeBinary(ExprKind::Compare, opText, left, parseArithmetic());
    }
    if (auto condition = parseCollectionCondition(left)) return condition;
    if (current().isWord("IS")) {
        advance();
        auto e = makeExpr(ExprKind::IsNull, offset);
        e->negated = acceptWord("NOT");
        if (current().isWord("NAN") || current().isWord("INFINITE")) fail(3001, current(), "IS NAN and IS INFINITE");
        if (current().isWord("JSON")) fail(3001, current(), "IS JSON");
        expectWord("NULL", 908);
        e->args.push_back(left);
        return e;
    }
    bool negated = false;
    if (current().isWord("NOT") &&
        (peek(1).isWord("IN") || peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN"))) {
        advance();
        negated = true;
    }
    if (acceptWord("LIKE")) {
        auto e = makeExpr(ExprKind::Like, offset);
        e->negated = negated;
        e->args = {left, parseArithmetic()};
        if (acceptWord("ESCAPE")) e->args.push_back(parseArithmetic());
        return e;
    }
    if (acceptWord("BETWEEN")) {
        auto e = makeExpr(ExprKind::Between, offset);
        e->negated = negated;
        e->args.push_back(left);
        e->args.push_back(parseArithmetic());
        expectWord("AND", 905);
        e->args.push_back(parseArithmetic());
        return e;
    }
    if (acceptWord("IN")) return parseInTail(left, negated, offset);
    if (negated) fail(905, current());
    return left;
}

ExprPtr Parser::parseInTail(ExprPtr value, bool negated, int offset) {
    if (!current().isOperator("(")) {
        // IN with a single value needs no parentheses in Oracle
        auto e = makeExpr(ExprKind::InList, offset);
        e->negated = negated;
        e->args = {value, parseArithmetic()};
        return e;
    }
    if (atQueryStart()) {
        advance();
        auto e = makeExpr(ExprKind::InQuery, offset);
        e->negated = negated;
        e->args.push_back(value);
        e->query = parseQuery();
        expectOperator(")", 907);
        return e;
    }
    advance();
    auto e = makeExpr(ExprKind::InList, offset);
    e->negated = negated;
    e->args.push_back(value);
    do {
        e->args.push_back(parseArithmetic());
    } while (acceptOperator(","));
    expectOperator(")", 907);
    return e;
}

// +, - and || bind alike, from left to right; a run of || alone is a chain of one operator.
ExprPtr Parser::parseArithmetic() {
    Deeper deeper(*this, 0);
    std::vector<ExprPtr> concatenated{parseTerm()};
    for (;;) {
        const Token& t = current();
        if (t.isOperator("||")) {
            advance();
            if (concatenated.size() <= kLeftDeepChain) deeper.another();
            concatenated.push_back(parseTerm());
        } else if (t.isOperator("+") || t.isOperator("-")) {
            std::string op = t.text;
            advance();
            deeper.another();
            ExprPtr left = chained(ExprKind::Binary, "||", concatenated);
            ExprPtr right = parseTerm();
            ExprPtr months = addsMonths(op, left, right);
            concatenated = {months ? months : makeBinary(ExprKind::Binary, op, left, right)};
        } else if (t.isWord("MULTISET") && (peek(1).isWord("UNION") || peek(1).isWord("INTERSECT") || peek(1).isWord("EXCEPT"))) {
            deeper.another();
            concatenated = {parseMultisetOperator(chained(ExprKind::Binary, "||", concatenated))};
        } else {
            return chained(ExprKind::Binary, "||", concatenated);
        }
    }
}

ExprPtr Parser::parseTerm() {
    Deeper deeper(*this, 0);
    ExprPtr left = parseUnary();
    for (;;) {
        const Token& t = current();
        if (t.isOperator("*") || t.isOperator("/")) {
            std::string op = t.text;
            advance();
            deeper.another();
            left = makeBinary(ExprKind::Binary, op, left, parseUnary());
        } else if (plsql_ && t.isWord("MOD") && !peek(1).isOperator("(")) {
            // PL/SQL's operator a MOD b is the function MOD(a, b)
            auto call = makeExpr(ExprKind::Call, t.offset);
            call->parts = {"MOD"};
            call->hasParens = true;
            advance();
            deeper.another();
            call->args = {left, parseUnary()};
            left = call;
        } else if (t.isWord("AT") && (peek(1).isWord("LOCAL") || (peek(1).isWord("TIME") && peek(2).isWord("ZONE")))) {
            fail(3001, t, "AT TIME ZONE and AT LOCAL");
        } else if (t.isWord("COLLATE") && !plsql_) {
            fail(3001, t, "COLLATE");
        } else {
            return left;
        }
    }
}

ExprPtr Parser::parseUnary() {
    Deeper deeper(*this, 1);
    const Token& t = current();
    if (plsql_ && !(t.isOperator("-") || t.isOperator("+"))) {
        // PL/SQL's exponentiation binds tighter than the sign: -2**2 is -4
        ExprPtr base = parsePrimary();
        if (!current().isOperator("**")) return base;
        advance();
        return makeBinary(ExprKind::Binary, "**", base, parseUnary());
    }
    if (t.isOperator("-") || t.isOperator("+")) {
        auto e = makeExpr(ExprKind::Unary, t.offset);
        e->text = t.text;
        advance();
        e->args.push_back(parseUnary());
        return e;
    }
    if (t.isWord("PRIOR")) {
        auto e = makeExpr(ExprKind::Prior, t.offset);
        advance();
        e->args.push_back(parseUnary());
        return e;
    }
    return parsePrimary();
}

ExprPtr Parser::parsePrimary() {
    const Token& t = current();
    switch (t.kind) {
    case TokenKind::Number: {
        auto e = makeExpr(ExprKind::NumberLiteral, t.offset);
        e->text = advance().text;
        return e;
    }
    case TokenKind::String: {
        // '' is NULL in Oracle, a literal included
        auto e = makeExpr(t.text.empty() ? ExprKind::Null : ExprKind::StringLiteral, t.offset);
        e->text = advance().text;
        return e;
    }
    case TokenKind::Bind: {
        auto e = makeExpr(ExprKind::Bind, t.offset);
        e->text = advance().text;
        // a trigger's :NEW.column
        if (plsql_ && current().isOperator(".") &&
            (peek(1).is(TokenKind::Identifier) || peek(1).is(TokenKind::QuotedIdentifier))) {
            advance();
            e->parts.push_back(advance().text);
        }
        return e;
    }
    case TokenKind::QuotedIdentifier:
        return parseNameOrCall();
    case TokenKind::Identifier:
        if ((t.text == "DATE" || t.text == "TIMESTAMP") && peek(1).is(TokenKind::String)) return parseDatetimeLiteral();
        if (t.text == "INTERVAL" && peek(1).is(TokenKind::String)) return parseIntervalLiteral();
        if (t.text == "CONNECT_BY_ROOT") {
            // an operator: CONNECT_BY_ROOT expr
            auto e = makeExpr(ExprKind::Call, t.offset);
            e->parts = {advance().text};
            e->hasParens = true;
            e->args.push_back(parseUnary());
            return e;
        }
        if (t.text == "CURSOR" && peek(1).isOperator("(")) fail(3001, t, "CURSOR expressions");
        if (t.text == "CAST" && peek(1).isOperator("(") && peek(2).isWord("MULTISET") && peek(3).isOperator("(")) {
            // CAST(MULTISET(query) AS type): the query's rows as a collection of the type
            auto e = makeExpr(ExprKind::Call, t.offset);
            e->parts = {"CAST MULTISET"};
            e->hasParens = true;
            advance();
            advance();
            advance();
            advance();
            auto rows = makeExpr(ExprKind::Subquery, current().offset);
            rows->query = parseQuery();
            expectOperator(")", 907);
            expectWord("AS", 905);
            auto type = makeExpr(ExprKind::StringLiteral, current().offset);
            type->text = takeName(902);
            if (acceptOperator(".")) type->text += "." + takeName(902);
            expectOperator(")", 907);
            e->args = {rows, type};
            return e;
        }
        if (t.text == "MULTISET") fail(3001, t, "MULTISET");
        if (t.text == "NULL") {
            auto e = makeExpr(ExprKind::Null, t.offset);
            advance();
            return e;
        }
        if (t.text == "CASE") return parseCase();
        if (plsql_ ? !isPlSqlReservedWord(t.text) : !isReservedWord(t.text) || isPseudoColumnWord(t.text))
            return parseNameOrCall();
        // SQL inside PL/SQL: `row.a` is a field of a record that PL/SQL let the code call ROW.
        if (plsqlNames_ && !isPlSqlReservedWord(t.text) && peek(1).isOperator(".")) return parseNameOrCall();
        if (t.text == "DEFAULT" && !plsql_) {
            // where a value may be DEFAULT, the resolver knows; elsewhere it is a missing expression
            auto e = makeExpr(ExprKind::Name, advance().offset);
            e->parts = {"DEFAULT"};
            e->isDefault = true;
            return e;
        }
        fail(936, t);
    case TokenKind::Operator:
        if (t.isOperator("(")) {
            int offset = t.offset;
            if (atQueryStart()) {
                advance();
                auto e = makeExpr(ExprKind::Subquery, offset);
                e->query = parseQuery();
                expectOperator(")", 907);
                return e;
            }
            advance();
            ExprPtr inner = parseCondition();
            if (current().isOperator(",")) {
                auto row = makeExpr(ExprKind::Row, offset);
                row->args.push_back(inner);
                while (acceptOperator(",")) row->args.push_back(parseArithmetic());
                expectOperator(")", 907);
                return row;
            }
            if (current().isWord("AS")) fail(3001, current(), "generalized invocation ((SELF AS type).member)");
            expectOperator(")", 907);
            return inner;
        }
        fail(936, t);
    case TokenKind::End:
        fail(936, t);
    }
    fail(936, t);
}

// DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF]': a TIMESTAMP is kept as a DATE,
// to the second.
ExprPtr Parser::parseDatetimeLiteral() {
    const Token& word = advance();
    bool timestamp = word.text == "TIMESTAMP";
    const Token& literal = advance();
    std::string value = literal.text;
    if (timestamp) {
        auto fraction = value.find('.', value.find(':') == std::string::npos ? value.size() : value.find(':'));
        if (fraction != std::string::npos) value.erase(fraction);
        if (value.find_first_of("+-", 10) != std::string::npos || current().isWord("AT"))
            fail(3001, literal, "TIMESTAMP WITH TIME ZONE");
    }
    auto e = makeExpr(ExprKind::Call, word.offset);
    e->parts = {"TO_DATE"};
    e->hasParens = true;
    auto text = makeExpr(ExprKind::StringLiteral, literal.offset);
    text->text = value;
    auto mask = makeExpr(ExprKind::StringLiteral, literal.offset);
    mask->text = timestamp ? "YYYY-MM-DD HH24:MI:SS" : "YYYY-MM-DD";
    e->args = {text, mask};
    return e;
}

ExprPtr Parser::parseNameOrCall() {
    auto e = makeExpr(ExprKind::Name, current().offset);
    e->parts.push_back(advance().text);
    while (current().isOperator(".") &&
           (peek(1).is(TokenKind::Identifier) || peek(1).is(TokenKind::QuotedIdentifier))) {
        advance();
        e->parts.push_back(advance().text);
    }
    if (plsql_ && current().isOperator("%") && peek(1).is(TokenKind::Identifier)) {
        if (peek(1).isWord("BULK_ROWCOUNT") || peek(1).isWord("BULK_EXCEPTIONS")) fail(3001, peek(1), "SQL%" + peek(1).text);
        advance();
        e->kind = ExprKind::Attribute;
        e->text = advance().text;
        return e;
    }
    if (current().isOperator("(") && peek(1).isOperator("+") && peek(2).isOperator(")")) {
        advance(); advance(); advance();
        e->outerJoin = true;
        return e;
    }
    if (!current().isOperator("(")) return e;

    e->kind = ExprKind::Call;
    e->hasParens = true;
    advance();
    const std::string& fn = e->parts.back();
    if (e->parts.size() == 1) {
        if (const char* family = unrunFunctionFamily(fn)) fail(3001, (*tokens_)[pos_ - 2], std::string(family) + " (" + fn + ")");
        if (fn == "JSON_OBJECT") {
            parseJsonObject(*e);
            return e;
        }
        if (fn == "LNNVL") return parseLnnvl(e->offset);
    }
    if (e->parts.size() == 1 && fn == "TRIM" &&
        (current().isWord("LEADING") || current().isWord("TRAILING") || current().isWord("BOTH") ||
         peek(1).isWord("FROM") || current().isWord("FROM"))) {
        // TRIM([LEADING|TRAILING|BOTH] [char] FROM s)
        auto mode = makeExpr(ExprKind::StringLiteral, current().offset);
        mode->text = "BOTH";
        if (current().isWord("LEADING") || current().isWord("TRAILING") || current().isWord("BOTH"))
            mode->text = advance().text;
        ExprPtr trimChar = makeExpr(ExprKind::Null, current().offset);
        if (!current().isWord("FROM")) trimChar = parseArithmetic();
        expectWord("FROM", 905);
        ExprPtr source = parseArithmetic();
        expectOperator(")", 907);
        e->parts.back() = "TRIM_FULL";
        e->args = {mode, trimChar, source};
        return e;
    }
    if (e->parts.size() == 1 && fn == "EXTRACT" && current().is(TokenKind::Identifier) && peek(1).isWord("FROM")) {
        // EXTRACT(field FROM d): the field travels as a text argument
        auto field = makeExpr(ExprKind::StringLiteral, current().offset);
        field->text = advance().text;
        advance();
        e->args = {field, parseArithmetic()};
        expectOperator(")", 907);
        return e;
    }
    if (e->parts.size() == 1 && fn == "TREAT" && !current().isOperator(")")) {
        parseTreat(*e);
        return e;
    }
    if (e->parts.size() == 1 && fn == "CAST" && !current().isOperator(")")) {
        // CAST(x AS type[(n[, m])] [more words]): the type travels as a text argument, written out
        // again ("VARCHAR2(30)", "TIMESTAMP(6) WITH TIME ZONE")
        ExprPtr value = parseArithmetic();
        expectWord("AS", 905);
        if (!current().is(TokenKind::Identifier)) fail(902, current());
        auto type = makeExpr(ExprKind::StringLiteral, current().offset);
        type->text = advance().text;
        while (!current().isOperator(")")) {
            if (current().isWord("DEFAULT")) fail(3001, current(), "DEFAULT ... ON CONVERSION ERROR");
            if (acceptOperator("(")) {
                type->text += "(";
                do {
                    if (!current().is(TokenKind::Number)) fail(2017, current());
                    type->text += advance().text;
                    if (acceptWord("BYTE") || acceptWord("CHAR")) {}
                    if (current().isOperator(",")) type->text += ",";
                } while (acceptOperator(","));
                expectOperator(")", 907);
                type->text += ")";
            } else if (current().is(TokenKind::Identifier)) {
                type->text += " " + advance().text;
            } else {
                fail(907, current());
            }
        }
        expectOperator(")", 907);
        e->args = {value, type};
        return e;
    }
    if (acceptOperator(")")) {
        parseCallTail(*e);
        parseFieldOfCall(*e);
        return e;
    }
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE")) e->distinct = true;
    else acceptWord("ALL");
    if (current().isOperator("*") && peek(1).isOperator(")")) {
        advance();
        e->star = true;
    } else if (plsql_) {
        // PL/SQL arguments may be named, and may be conditions (BOOLEAN parameters)
        do {
            std::string name;
            if ((current().is(TokenKind::Identifier) || current().is(TokenKind::QuotedIdentifier)) &&
                peek(1).isOperator("=>")) {
                name = advance().text;
                advance();
            }
            e->argNames.push_back(name);
            e->args.push_back(parseCondition());
            refuseUnkeptArgumentClause(*e);
        } while (acceptOperator(","));
    } else {
        // a stored function's arguments may be named (f(p => 1)) in SQL too
        bool named = false;
        do {
            std::string name;
            if ((current().is(TokenKind::Identifier) || current().is(TokenKind::QuotedIdentifier)) &&
                peek(1).isOperator("=>")) {
                name = advance().text;
                advance();
                named = true;
            } else if (named) {
                fail(907, current());   // a positional argument after a named one
            }
            e->argNames.push_back(name);
            e->args.push_back(parseArithmetic());
            acceptNullsTreatment(*e);
            refuseUnkeptArgumentClause(*e);
        } while (acceptOperator(","));
        if (!named) e->argNames.clear();
    }
    expectOperator(")", 907);
    parseCallTail(*e);
    parseFieldOfCall(*e);
    return e;
}

// v(i).field or f().field: a field of a PL/SQL collection's record element or of a function's
// record result.
void Parser::parseFieldOfCall(ast::Expr& call) {
    if (current().isOperator(".") && (peek(1).is(TokenKind::Identifier) || peek(1).is(TokenKind::QuotedIdentifier))) {
        advance();
        call.text = advance().text;
        if (current().isOperator("(") || current().isOperator("."))
            fail(3001, current(), "members of a call's or an element's object");
    }
}

// SQL/JSON and SQL/XML functions whose arguments are clauses of their own: named at the call.
const char* Parser::unrunFunctionFamily(const std::string& name) {
    static const char* const json[] = {"JSON_ARRAY", "JSON_ARRAYAGG", "JSON_OBJECTAGG", "JSON_VALUE", "JSON_QUERY",
                                       "JSON_EXISTS", "JSON_TABLE", "JSON_TEXTCONTAINS", "JSON_MERGEPATCH",
                                       "JSON_SERIALIZE", "JSON_TRANSFORM", "JSON_SCALAR", "JSON_EQUAL", "JSON_DATAGUIDE"};
    static const char* const xml[] = {"XMLELEMENT", "XMLFOREST", "XMLAGG", "XMLATTRIBUTES", "XMLCONCAT", "XMLPARSE",
                                      "XMLSERIALIZE", "XMLQUERY", "XMLEXISTS", "XMLCAST", "XMLROOT", "XMLPI",
                                      "XMLCOMMENT", "XMLCOLATTVAL", "XMLTABLE", "XMLSEQUENCE", "XMLCDATA",
                                      "XMLDIFF", "XMLPATCH", "XMLTRANSFORM", "XMLISVALID", "EXTRACTVALUE",
                                      "EXISTSNODE", "UPDATEXML", "INSERTXMLBEFORE", "APPENDCHILDXML", "DELETEXML",
                                      "SYS_XMLAGG", "SYS_XMLGEN"};
    for (const char* n : json)
        if (name == n) return "JSON functions";
    for (const char* n : xml)
        if (name == n) return "XML functions";
    return nullptr;
}

// JSON_OBJECT([KEY] k VALUE v [FORMAT JSON], k : v, ... [NULL|ABSENT ON NULL] [RETURNING type]
// [STRICT] [WITH UNIQUE KEYS]) as ORA_JSON_OBJECT's arguments: the ON NULL mode, then key,
// value and format of each member.
void Parser::parseJsonObject(Expr& call) {
    auto literal = [&](const std::string& text) {
        auto l = makeExpr(ExprKind::StringLiteral, current().offset);
        l->text = text;
        return l;
    };
    call.args.push_back(literal("N"));
    auto onNull = [&] {
        if ((current().isWord("NULL") || current().isWord("ABSENT")) && peek(1).isWord("ON") && peek(2).isWord("NULL")) {
            call.args[0]->text = current().isWord("ABSENT") ? "A" : "N";
            advance(); advance(); advance();
            return true;
        }
        return false;
    };
    if (current().isOperator("*")) fail(3001, current(), "JSON_OBJECT(*)");
    while (!current().isOperator(")") && !onNull() && !current().isWord("RETURNING") && !current().isWord("STRICT") &&
           !current().isWord("WITH")) {
        if (current().isWord("KEY") && !peek(1).isWord("VALUE") && !peek(1).isOperator(":")) advance();
        ExprPtr key = parseArithmetic();
        if (!acceptOperator(":")) expectWord("VALUE", 905);
        ExprPtr value = parseArithmetic();
        bool json = false;
        if (current().isWord("FORMAT")) {
            advance();
            expectWord("JSON", 905);
            json = true;
        }
        if (value->kind == ExprKind::Call && value->parts.size() == 1 && value->parts[0] == "JSON_OBJECT") json = true;
        call.args.push_back(key);
        call.args.push_back(value);
        call.args.push_back(literal(json ? "J" : ""));
        if (!acceptOperator(",")) {
            onNull();
            break;
        }
    }
    if (acceptWord("RETURNING")) {
        advance();   // VARCHAR2, CLOB or BLOB
        if (current().isOperator("(")) {
            while (!current().isOperator(")") && !current().is(TokenKind::End)) advance();
            expectOperator(")", 907);
        }
    }
    acceptWord("STRICT");
    if (acceptWord("WITH")) {
        expectWord("UNIQUE", 905);
        expectWord("KEYS", 905);
    }
    expectOperator(")", 907);
}

// Clauses Oracle allows inside a built-in's parentheses that are not kept: named, not a syntax error.
void Parser::refuseUnkeptArgumentClause(const Expr& call) const {
    const Token& t = current();
    if (t.isWord("DEFAULT") && !peek(1).isOperator(",") && !peek(1).isOperator(")"))
        fail(3001, t, "DEFAULT ... ON CONVERSION ERROR");
    if (t.isWord("ON") && peek(1).isWord("OVERFLOW")) fail(3001, t, "LISTAGG ... ON OVERFLOW");
    if ((t.isWord("IGNORE") || t.isWord("RESPECT")) && peek(1).isWord("NULLS")) fail(3001, t, "IGNORE NULLS");
    if (t.isWord("USING") && (peek(1).isWord("CHAR_CS") || peek(1).isWord("NCHAR_CS"))) fail(3001, t, "USING CHAR_CS");
    if (t.isWord("AS")) fail(3001, t, call.parts.empty() ? std::string("AS") : call.parts.back() + " ... AS");
}

// RESPECT NULLS (what every window function does) or IGNORE NULLS, inside the parentheses after
// the value or after them; the resolver tells which functions take it.
void Parser::acceptNullsTreatment(Expr& call) {
    if ((current().isWord("RESPECT") || current().isWord("IGNORE")) && peek(1).isWord("NULLS")) {
        call.ignoreNulls = call.ignoreNulls || current().isWord("IGNORE");
        advance();
        advance();
    }
}

void Parser::parseCallTail(Expr& call) {
    // FIRST_VALUE(x) RESPECT NULLS OVER (...): respecting nulls is what every window function does
    if (current().isWord("FROM") && (peek(1).isWord("FIRST") || peek(1).isWord("LAST")) &&
        (peek(2).isWord("OVER") || peek(2).isWord("IGNORE") || peek(2).isWord("RESPECT")))
        fail(3001, current(), "NTH_VALUE ... FROM FIRST/LAST");
    if (peek(2).isWord("OVER")) acceptNullsTreatment(call);
    if (current().isWord("WITHIN") && peek(1).isWord("GROUP")) {
        advance();
        advance();
        expectOperator("(", 906);
        if (!current().isWord("ORDER")) fail(924, current());
        call.withinGroup = std::make_shared<std::vector<ast::OrderItem>>(parseOrderBy());
        expectOperator(")", 907);
    }
    if (current().isWord("KEEP") && peek(1).isOperator("(")) fail(3001, current(), "KEEP (DENSE_RANK FIRST/LAST)");
    if (current().isWord("OVER")) {
        advance();
        call.over = parseWindow();
    }
}

std::shared_ptr<ast::WindowSpec> Parser::parseWindow() {
    auto w = std::make_shared<ast::WindowSpec>();
    if (!current().isOperator("(")) fail(3001, current(), "named windows");
    advance();
    if (acceptWord("PARTITION")) {
        expectWord("BY", 924);
        do w->partitionBy.push_back(parseArithmetic());
        while (acceptOperator(","));
    }
    if (current().isWord("ORDER")) w->orderBy = parseOrderBy();
    if (current().isWord("ROWS") || current().isWord("RANGE")) {
        w->frameUnit = advance().text;
        if (acceptWord("BETWEEN")) {
            w->start = parseFrameBound();
            expectWord("AND", 905);
            w->end = parseFrameBound();
        } else {
            w->start = parseFrameBound();
            w->end.kind = ast::FrameBound::Kind::CurrentRow;
        }
    }
    expectOperator(")", 907);
    return w;
}

ast::FrameBound Parser::parseFrameBound() {
    ast::FrameBound b;
    if (acceptWord("UNBOUNDED")) {
        if (acceptWord("PRECEDING")) b.kind = ast::FrameBound::Kind::UnboundedPreceding;
        else if (acceptWord("FOLLOWING")) b.kind = ast::FrameBound::Kind::UnboundedFollowing;
        else fail(905, current());
        return b;
    }
    if (current().isWord("CURRENT") && peek(1).isWord("ROW")) {
        advance();
        advance();
        b.kind = ast::FrameBound::Kind::CurrentRow;
        return b;
    }
    if (current().isWord("INTERVAL")) fail(3001, current(), "INTERVAL literals");
    b.offset = parseArithmetic();
    if (acceptWord("PRECEDING")) b.kind = ast::FrameBound::Kind::Preceding;
    else if (acceptWord("FOLLOWING")) b.kind = ast::FrameBound::Kind::Following;
    else fail(905, current());
    return b;
}

ExprPtr Parser::parseCase() {
    auto e = makeExpr(ExprKind::Case, advance().offset);
    if (!current().isWord("WHEN")) {
        e->hasOperand = true;
        e->args.push_back(parseArithmetic());
    }
    if (!current().isWord("WHEN")) fail(905, current());
    while (acceptWord("WHEN")) {
        e->args.push_back(e->hasOperand ? parseArithmetic() : parseCondition());
        expectWord("THEN", 905);
        e->args.push_back(parseArithmetic());
    }
    if (acceptWord("ELSE")) {
        e->hasElse = true;
        e->args.push_back(parseArithmetic());
    }
    expectWord("END", 905);
    return e;
}

} // namespace engine::sql
