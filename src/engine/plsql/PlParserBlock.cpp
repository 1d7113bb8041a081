// Parsing of blocks, declarations, types, subprogram headers and exception handlers.
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"

#include <algorithm>
#include <limits>
#include <cctype>

namespace engine::plsql {

BlockPtr PlParser::parseBlock(const std::string& label) {
    SourcePos pos = here();
    std::vector<Decl> decls;
    if (acceptWord("DECLARE")) decls = parseDeclarations(false);
    return parseBody(std::move(decls), pos, label);
}

BlockPtr PlParser::parseBody(std::vector<Decl> decls, SourcePos pos, const std::string& label) {
    auto block = std::make_shared<Block>();
    block->pos = pos;
    block->label = label;
    block->decls = std::move(decls);
    for (const Decl& d : block->decls)
        if (d.kind == Decl::Kind::Pragma && d.pragma == "AUTONOMOUS_TRANSACTION") block->autonomous = true;
    expectWord("BEGIN");
    block->body = parseStatements({"EXCEPTION", "END"});
    if (block->body.empty()) unexpected("a statement");
    if (acceptWord("EXCEPTION")) block->handlers = parseHandlers();
    expectWord("END");
    if (peek().is(sql::TokenKind::Identifier) && !isOp(";", 0) && !isWord("IF") && !isWord("LOOP")) advance();
    return block;
}

std::vector<Handler> PlParser::parseHandlers() {
    std::vector<Handler> handlers;
    while (isWord("WHEN")) {
        Handler h;
        h.pos = here();
        advance();
        do {
            std::string name = expectName();
            while (acceptOp(".")) name += "." + expectName();
            h.names.push_back(name);
        } while (acceptWord("OR"));
        expectWord("THEN");
        h.body = parseStatements({"WHEN", "END"});
        if (h.body.empty()) unexpected("a statement");
        handlers.push_back(std::move(h));
    }
    if (handlers.empty()) unexpected("WHEN");
    return handlers;
}

std::vector<Decl> PlParser::parseDeclarations(bool inPackageHeader) {
    std::vector<Decl> decls;
    while (!isWord("BEGIN") && !isWord("END") && !peek().is(sql::TokenKind::End)) decls.push_back(parseDeclaration(inPackageHeader));
    return decls;
}

Decl PlParser::parseDeclaration(bool inPackageHeader) {
    Decl d;
    d.pos = here();
    if (isWord("PROCEDURE") || isWord("FUNCTION")) {
        d.kind = Decl::Kind::Subprogram;
        bool isFunction = advance().isWord("FUNCTION");
        d.sub = parseSubprogram(!inPackageHeader);
        d.sub->isFunction = isFunction;
        if (d.sub->isFunction && d.sub->returnRef.name.empty())
            throw PlCompileError(plsText(103, "Encountered the symbol \"" + peek().text + "\" when expecting one of the following:\n\n   return"),
                                 d.pos.offset, d.pos.line, d.pos.column, 103);
        return d;
    }
    if (acceptWord("PRAGMA")) {
        d.kind = Decl::Kind::Pragma;
        std::string pragma = expectName();
        d.pragma = pragma;
        if (pragma == "EXCEPTION_INIT") {
            expectOp("(");
            d.pragmaName = expectName();
            expectOp(",");
            bool negative = acceptOp("-");
            if (!peek().is(sql::TokenKind::Number)) unexpected("a number");
            const sql::Token& n = advance();
            // Beyond any error number: the checker refuses it as it refuses other such numbers.
            const std::int64_t code = wholeNumber(n).value_or(std::numeric_limits<int>::max());
            d.pragmaCode = static_cast<int>(std::min<std::int64_t>(code, std::numeric_limits<int>::max())) * (negative ? -1 : 1);
            expectOp(")");
        } else if (acceptOp("(")) {
            int depth = 1;
            while (depth > 0 && !peek().is(sql::TokenKind::End)) {
                if (isOp("(")) ++depth;
                if (isOp(")")) --depth;
                advance();
            }
        }
        expectOp(";");
        return d;
    }
    if (acceptWord("CURSOR")) {
        d.kind = Decl::Kind::Cursor;
        auto c = std::make_shared<CursorDecl>();
        c->pos = here();
        c->name = expectName();
        if (isOp("(")) c->params = parseParams();
        if (acceptWord("RETURN")) {
            c->hasReturn = true;
            c->returnType = parseType();
        }
        if (acceptWord("IS")) c->query = parseCursorQuery();
        expectOp(";");
        d.cursor = c;
        return d;
    }
    if (acceptWord("TYPE")) {
        d.kind = Decl::Kind::Type;
        auto t = std::make_shared<TypeDecl>();
        t->pos = here();
        t->name = expectName();
        expectWord("IS");
        if (acceptWord("RECORD")) {
            t->kind = TypeDecl::Kind::Record;
            expectOp("(");
            do {
                std::string field = expectName();
                TypeRef type = parseType();
                if (acceptWord("NOT")) expectWord("NULL");
                if (acceptOp(":=") || acceptWord("DEFAULT")) parseExpression();
                t->fields.emplace_back(field, type);
            } while (acceptOp(","));
            expectOp(")");
        } else if (acceptWord("REF")) {
            expectWord("CURSOR");
            t->kind = TypeDecl::Kind::RefCursor;
            if (acceptWord("RETURN")) parseType();
        } else if (isWord("TABLE") || isWord("VARRAY") || isWord("VARYING")) {
            parseCollectionType(*t, true);
        } else {
            unexpected("RECORD REF TABLE");
        }
        expectOp(";");
        d.type = t;
        return d;
    }
    if (acceptWord("SUBTYPE")) {
        // SUBTYPE name IS base: kept as a variable-free alias of the base type.
        d.kind = Decl::Kind::Type;
        auto t = std::make_shared<TypeDecl>();
        t->pos = here();
        t->name = expectName();
        expectWord("IS");
        t->kind = TypeDecl::Kind::Record;
        t->fields.emplace_back("", parseType());
        // RANGE low .. high of an integer subtype: read, not enforced.
        if (acceptWord("RANGE")) {
            parseAdditive();
            expectOp("..");
            parseAdditive();
        }
        if (acceptWord("NOT")) expectWord("NULL");
        expectOp(";");
        d.type = t;
        return d;
    }
    // name EXCEPTION; or a variable.
    SourcePos pos = here();
    std::string name = expectName();
    if (acceptWord("EXCEPTION")) {
        d.kind = Decl::Kind::Exception;
        d.exception = std::make_shared<ExceptionDecl>();
        d.exception->pos = pos;
        d.exception->name = name;
        expectOp(";");
        return d;
    }
    d.kind = Decl::Kind::Variable;
    auto v = std::make_shared<VarDecl>();
    v->pos = pos;
    v->name = name;
    v->constant = acceptWord("CONSTANT");
    v->typeRef = parseType();
    if (acceptWord("NOT")) {
        expectWord("NULL");
        v->notNull = true;
    }
    if (acceptOp(":=") || acceptWord("DEFAULT")) v->init = parseExpression();
    expectOp(";");
    d.var = v;
    return d;
}

SubprogramPtr PlParser::parseSubprogram(bool allowBody) {
    Nested nested(*this);
    auto sub = std::make_shared<Subprogram>();
    sub->pos = here();
    sub->name = expectName();
    if (isOp("(")) sub->params = parseParams();
    if (acceptWord("RETURN")) sub->returnRef = parseType();
    for (;;) {
        if (acceptWord("PIPELINED")) {
            if (isWord("USING")) refuse("pipelined functions with an implementation type");
            sub->pipelined = true;
            continue;
        }
        if (isWord("AGGREGATE")) refuse("user-defined aggregate functions");
        if (acceptWord("DETERMINISTIC")) continue;
        // PARALLEL_ENABLE [(PARTITION ...)], RESULT_CACHE [RELIES_ON (...)], ACCESSIBLE BY (...),
        // DEFAULT COLLATION ...: hints to the server that change nothing this one does.
        if (acceptWord("PARALLEL_ENABLE") || acceptWord("RESULT_CACHE") || (acceptWord("RELIES_ON"))) {
            skipParenthesized();
            continue;
        }
        if (acceptWord("ACCESSIBLE")) {
            expectWord("BY");
            skipParenthesized();
            continue;
        }
        if (isWord("DEFAULT") && isWord("COLLATION", 1)) {
            advance();
            advance();
            expectName();
            continue;
        }
        if (acceptWord("AUTHID")) {
            sub->invokerRights = acceptWord("CURRENT_USER");
            if (!sub->invokerRights) advance();
            continue;
        }
        break;
    }
    if (acceptOp(";")) return sub;
    if (!allowBody) unexpected(";");
    parseSubprogramBody(*sub);
    return sub;
}

void PlParser::parseSubprogramBody(Subprogram& sub) {
    if (!acceptWord("IS")) expectWord("AS");
    if (isWord("EXTERNAL") || isWord("LANGUAGE")) refuse("call specifications (LANGUAGE C, JAVA, EXTERNAL)");
    SourcePos bodyPos = here();
    std::vector<Decl> decls = parseDeclarations(false);
    sub.body = parseBody(std::move(decls), bodyPos, "");
    expectOp(";");
}

std::vector<ParamDecl> PlParser::parseParams() {
    std::vector<ParamDecl> params;
    expectOp("(");
    do {
        ParamDecl p;
        p.pos = here();
        p.name = expectName();
        if (acceptWord("IN")) {
            p.mode = acceptWord("OUT") ? ParamMode::InOut : ParamMode::In;
        } else if (acceptWord("OUT")) {
            p.mode = ParamMode::Out;
        }
        acceptWord("NOCOPY");
        p.typeRef = parseType();
        if (acceptOp(":=") || acceptWord("DEFAULT")) {
            int from = peek().offset;
            p.defaultValue = parseExpression();
            p.defaultText = sourceBetween(from, peek().offset);
            while (!p.defaultText.empty() && std::isspace(static_cast<unsigned char>(p.defaultText.back()))) p.defaultText.pop_back();
        }
        params.push_back(std::move(p));
    } while (acceptOp(","));
    expectOp(")");
    return params;
}

TypeRef PlParser::parseType() {
    TypeRef t;
    t.pos = here();
    t.name.push_back(expectName());
    while (acceptOp(".")) t.name.push_back(expectName());
    if (acceptOp("@")) {
        t.link = expectName();
        while (acceptOp(".")) t.link += "." + expectName();
    }
    if (acceptOp("%")) {
        if (acceptWord("TYPE")) t.anchor = TypeRef::Anchor::Type;
        else if (acceptWord("ROWTYPE")) t.anchor = TypeRef::Anchor::RowType;
        else unexpected("TYPE ROWTYPE");
        return t;
    }
    if (t.name.size() == 1 && (t.name[0] == "INTERVAL" || t.name[0] == "TIMESTAMP")) {
        parseDatetimeType(t);
        return t;
    }
    if (t.name.size() == 1) {
        if (t.name[0] == "LONG" && acceptWord("RAW")) t.name[0] = "LONG RAW";
        else if (t.name[0] == "DOUBLE" && acceptWord("PRECISION")) t.name[0] = "NUMBER";
        else if ((t.name[0] == "CHARACTER" || t.name[0] == "CHAR") && acceptWord("VARYING")) t.name[0] = "VARCHAR2";
    }
    if (acceptOp("(")) {
        const sql::Token& n = advance();
        if (!n.is(sql::TokenKind::Number) && !n.isOperator("*")) unexpected("a number");
        if (n.is(sql::TokenKind::Number)) {
            const auto length = wholeNumber(n);
            const std::string& word = t.name.size() == 1 ? t.name[0] : std::string();
            if (word == "NUMBER" || word == "NUMERIC" || word == "DECIMAL" || word == "DEC" || word == "FLOAT") {
                if (!length || *length < 1 || *length > (word == "FLOAT" ? 126 : 38))
                    failAt(n, 216, word == "FLOAT" ? "FLOAT precision constraint must be in range (1 .. 126)"
                                                   : "NUMBER precision constraint must be in range (1 .. 38)");
            } else if (!length || *length < 1 || *length > 32767) {
                failAt(n, 215, "String length constraints must be in range (1 .. 32767)");
            }
            t.length = static_cast<int>(*length);
        }
        if (!acceptWord("BYTE")) acceptWord("CHAR");
        if (acceptOp(",")) {
            acceptOp("-");
            advance();
        }
        expectOp(")");
    }
    return t;
}

void PlParser::skipParenthesized() {
    if (!acceptOp("(")) return;
    for (int depth = 1; depth > 0;) {
        if (peek().is(sql::TokenKind::End)) unexpected(")");
        if (isOp("(")) ++depth;
        if (isOp(")")) --depth;
        advance();
    }
}

// TIMESTAMP [(p)] [WITH [LOCAL] TIME ZONE], INTERVAL DAY [(p)] TO SECOND [(s)] and INTERVAL
// YEAR [(p)] TO MONTH: the precisions are read and the type named by its words.
void PlParser::parseDatetimeType(TypeRef& t) {
    auto precision = [&] {
        if (!acceptOp("(")) return;
        if (!peek().is(sql::TokenKind::Number)) unexpected("<an integer>");
        advance();
        expectOp(")");
    };
    if (t.name[0] == "TIMESTAMP") {
        precision();
        if (acceptWord("WITH")) {
            t.name[0] = acceptWord("LOCAL") ? "TIMESTAMP WITH LOCAL TIME ZONE" : "TIMESTAMP WITH TIME ZONE";
            expectWord("TIME");
            expectWord("ZONE");
        }
        return;
    }
    if (acceptWord("DAY")) {
        precision();
        expectWord("TO");
        expectWord("SECOND");
        precision();
        t.name[0] = "INTERVAL DAY TO SECOND";
        return;
    }
    if (!acceptWord("YEAR")) unexpected("DAY YEAR");
    precision();
    expectWord("TO");
    expectWord("MONTH");
    t.name[0] = "INTERVAL YEAR TO MONTH";
}

} // namespace engine::plsql
