// Parsing of INSERT, UPDATE and DELETE.
#include "engine/sql/Parser.h"

#include "engine/OraError.h"

namespace engine::sql {

using namespace ast;

TableTarget Parser::parseTarget(bool allowAlias) {
    TableTarget target;
    target.offset = current().offset;
    if (current().isOperator("(")) fail(3001, current(), "DML on a subquery");
    target.name = takeName(903);
    if (current().isOperator(".")) {
        advance();
        target.owner = target.name;
        target.offset = current().offset;
        if (!current().is(TokenKind::Identifier) && !current().is(TokenKind::QuotedIdentifier)) fail(903, current());
        target.name = advance().text;
    }
    if (acceptOperator("@")) target.link = parseLinkName();
    if (allowAlias) target.alias = parseAlias();
    return target;
}

std::optional<Returning> Parser::parseReturning() {
    if (!current().isWord("RETURNING") && !current().isWord("RETURN")) return std::nullopt;
    advance();
    Returning returning;
    do {
        returning.exprs.push_back(parseArithmetic());
    } while (acceptOperator(","));
    expectWord("INTO", 925);
    do {
        if (!current().is(TokenKind::Bind)) fail(936, current());
        returning.intoBinds.push_back(advance().text);
    } while (acceptOperator(","));
    if (returning.intoBinds.size() < returning.exprs.size()) fail(947, current());
    if (returning.intoBinds.size() > returning.exprs.size()) fail(913, current());
    return returning;
}

std::shared_ptr<InsertStatement> Parser::parseInsert() {
    advance();  // INSERT
    expectWord("INTO", 925);
    auto insert = std::make_shared<InsertStatement>();
    insert->table = parseTarget(true);
    if (current().isOperator("(") && !atQueryStart()) {
        advance();
        do {
            int offset = current().offset;
            insert->columns.emplace_back(takeName(904), offset);
            if (current().isOperator(".")) fail(3001, current(), "qualified column in INSERT");
        } while (acceptOperator(","));
        expectOperator(")", 907);
    }
    if (current().isWord("VALUES")) {
        insert->valuesOffset = advance().offset;
        expectOperator("(", 906);
        do {
            insert->values.push_back(parseArithmetic());
        } while (acceptOperator(","));
        expectOperator(")", 907);
    } else if (atQueryStart()) {
        insert->query = parseQuery();
    } else {
        fail(926, current());
    }
    insert->returning = parseReturning();
    insert->errorLogging = parseErrorLogging();
    return insert;
}

std::shared_ptr<UpdateStatement> Parser::parseUpdate() {
    advance();  // UPDATE
    auto update = std::make_shared<UpdateStatement>();
    update->table = parseTarget(true);
    if (!acceptWord("SET")) fail(971, current(), "missing SET keyword");
    do {
        Assignment assignment;
        if (current().isOperator("(")) {
            advance();
            do {
                int offset = current().offset;
                assignment.columns.emplace_back(takeName(904), offset);
            } while (acceptOperator(","));
            expectOperator(")", 907);
        } else {
            int offset = current().offset;
            std::string name = takeName(904);
            // a column may be qualified by the table's alias or name
            if (acceptOperator(".")) {
                offset = current().offset;
                name = takeName(904);
                while (acceptOperator(".")) assignment.attributes.push_back(takeName(904));
            }
            assignment.columns.emplace_back(name, offset);
        }
        expectOperator("=", 927);
        assignment.value = parseArithmetic();
        update->sets.push_back(std::move(assignment));
    } while (acceptOperator(","));
    if (acceptWord("WHERE")) {
        if (current().isWord("CURRENT") && peek(1).isWord("OF")) fail(3001, current(), "WHERE CURRENT OF");
        update->where = parseCondition();
    }
    update->returning = parseReturning();
    update->errorLogging = parseErrorLogging();
    return update;
}

std::shared_ptr<DeleteStatement> Parser::parseDelete() {
    advance();  // DELETE
    acceptWord("FROM");
    auto del = std::make_shared<DeleteStatement>();
    del->table = parseTarget(true);
    if (acceptWord("WHERE")) {
        if (current().isWord("CURRENT") && peek(1).isWord("OF")) fail(3001, current(), "WHERE CURRENT OF");
        del->where = parseCondition();
    }
    del->returning = parseReturning();
    del->errorLogging = parseErrorLogging();
    return del;
}

} // namespace engine::sql
