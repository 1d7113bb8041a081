// Parsing of CREATE TYPE: schema-level collection types (TABLE OF, VARRAY) and object types
// with their attributes, and of the collection part every TYPE declaration shares.
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"

#include <limits>

namespace engine::plsql {

void PlParser::parseCollectionType(TypeDecl& t, bool allowIndexBy) {
    t.kind = TypeDecl::Kind::Table;
    if (acceptWord("TABLE")) {
        expectWord("OF");
        t.element = parseType();
        if (acceptWord("NOT")) expectWord("NULL");
        if (allowIndexBy && acceptWord("INDEX")) {
            expectWord("BY");
            t.associative = true;
            t.indexBy = parseType();
        }
        return;
    }
    if (!acceptWord("VARRAY")) {
        expectWord("VARYING");
        expectWord("ARRAY");
    }
    t.varray = true;
    expectOp("(");
    if (!peek().is(sql::TokenKind::Number)) unexpected("<an integer>");
    const auto limit = wholeNumber(peek());
    if (!limit || *limit < 1 || *limit > std::numeric_limits<std::int32_t>::max())
        failAt(peek(), 325, "non-integral numeric literal " + peek().text + " is inappropriate in this context");
    advance();
    t.limit = *limit;
    expectOp(")");
    expectWord("OF");
    t.element = parseType();
    if (acceptWord("NOT")) expectWord("NULL");
}

void PlParser::parseTypeUnit(Unit& unit) {
    if (isWord("BODY")) refuse("object type bodies");
    unit.kind = UnitKind::Type;
    auto t = std::make_shared<TypeDecl>();
    t->pos = here();
    parseOwnerAndName(unit.owner, unit.name);
    t->name = unit.name;
    acceptWord("FORCE");
    if (acceptWord("OID")) {
        if (!peek().is(sql::TokenKind::String)) unexpected("<a string literal>");
        advance();
    }
    if (acceptWord("AUTHID")) {
        unit.invokerRights = acceptWord("CURRENT_USER");
        if (!unit.invokerRights) expectWord("DEFINER");
    }
    if (isWord("ACCESSIBLE")) refuse("ACCESSIBLE BY");
    if (isWord("UNDER")) refuse("object type inheritance (UNDER)");
    if (!acceptWord("AS") && !acceptWord("IS")) {
        // CREATE TYPE t; an incomplete type, completed by a later CREATE OR REPLACE
        acceptOp(";");
        if (!peek().is(sql::TokenKind::End)) unexpected("AS IS");
        refuse("incomplete types");
    }
    if (acceptWord("OBJECT")) {
        t->kind = TypeDecl::Kind::Record;
        t->objectType = true;
        expectOp("(");
        do {
            if (isWord("MEMBER") || isWord("STATIC") || isWord("CONSTRUCTOR") || isWord("MAP") || isWord("ORDER") ||
                isWord("OVERRIDING") || isWord("FINAL") || isWord("INSTANTIABLE") || isWord("PRAGMA") ||
                (isWord("NOT") && (isWord("OVERRIDING", 1) || isWord("FINAL", 1) || isWord("INSTANTIABLE", 1))))
                refuse("object type methods");
            std::string attribute = expectName();
            t->fields.emplace_back(attribute, parseType());
        } while (acceptOp(","));
        expectOp(")");
        // [NOT] FINAL, [NOT] INSTANTIABLE, [NOT] PERSISTABLE: no subtypes are made here, so none matters
        while (isWord("NOT") || isWord("FINAL") || isWord("INSTANTIABLE") || isWord("PERSISTABLE")) advance();
    } else if (isWord("TABLE") || isWord("VARRAY") || isWord("VARYING")) {
        parseCollectionType(*t, false);
        while (isWord("NOT") || isWord("PERSISTABLE")) advance();
    } else {
        unexpected("OBJECT TABLE VARRAY");
    }
    acceptOp(";");
    Decl d;
    d.kind = Decl::Kind::Type;
    d.pos = t->pos;
    d.type = t;
    unit.packageDecls.push_back(std::move(d));
}

} // namespace engine::plsql
