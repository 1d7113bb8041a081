// Parsing of CREATE TYPE: schema-level collection types (TABLE OF, VARRAY) and object types
// with their attributes and methods, CREATE TYPE BODY with the methods' bodies, and the
// collection part every TYPE declaration shares.
#include "engine/plsql/PlParser.h"

#include "engine/OraError.h"

#include <limits>

namespace engine::plsql {

void PlParser::parseCollectionType(TypeDecl& t, bool allowIndexBy) {
    t.kind = TypeDecl::Kind::Table;
    if (acceptWord("TABLE")) {
        expectWord("OF");
        t.element = parseType();
        // NOT NULL on the element is read and dropped: nothing in the TypeDecl records it.
        if (acceptWord("NOT")) expectWord("NULL");
        // INDEX BY is taken only when the caller allows it; with false, a following INDEX is left
        // unread for the caller to reject.
        if (allowIndexBy && acceptWord("INDEX")) {
            expectWord("BY");
            t.associative = true;
            t.indexBy = parseType();
        }
        return;
    }
    // Either VARRAY or its long form VARYING ARRAY; any other word fails in expectWord.
    if (!acceptWord("VARRAY")) {
        expectWord("VARYING");
        expectWord("ARRAY");
    }
    t.varray = true;
    expectOp("(");
    if (!peek().is(sql::TokenKind::Number)) unexpected("<an integer>");
    // wholeNumber gives no value for a literal with a fraction, and the check below also rejects 0
    // and anything above 2147483647, so VARRAY(2.5) and VARRAY(0) both raise error 325.
    const auto limit = wholeNumber(peek());
    if (!limit || *limit < 1 || *limit > std::numeric_limits<std::int32_t>::max())
        failAt(peek(), 325, "non-integral numeric literal " + peek().text + " is inappropriate in this context");
    // The number is consumed only after the check, so the error points at the literal itself.
    advance();
    t.limit = *limit;
    expectOp(")");
    expectWord("OF");
    t.element = parseType();
    if (acceptWord("NOT")) expectWord("NULL");
}

// Tells a method spec from an attribute inside an object type's parentheses; NOT counts only when
// the next word is one it can negate.
bool PlParser::atMethod() const {
    return isWord("MEMBER") || isWord("STATIC") || isWord("CONSTRUCTOR") || isWord("MAP") || isWord("ORDER") ||
           isWord("OVERRIDING") || isWord("FINAL") || isWord("INSTANTIABLE") || isWord("PRAGMA") ||
           (isWord("NOT") && (isWord("OVERRIDING", 1) || isWord("FINAL", 1) || isWord("INSTANTIABLE", 1)));
}

SubprogramPtr PlParser::parseMethod(const std::string& typeName, bool withBody) {
    if (acceptWord("PRAGMA")) {
        // RESTRICT_REFERENCES (...): a promise about side effects that nothing here checks
        expectName();
        skipParenthesized();
        return nullptr;
    }
    Nested nested(*this);
    auto sub = std::make_shared<Subprogram>();
    // Modifiers may come in any order; NOT applies only to the word right after it, and a NOT
    // followed by none of the three is an error.
    for (;;) {
        const bool negated = acceptWord("NOT");
        if (acceptWord("INSTANTIABLE")) {
            sub->notInstantiable = negated;
            continue;
        }
        // [NOT] OVERRIDING, [NOT] FINAL: a subtype's member replaces its supertype's by its signature
        if (acceptWord("OVERRIDING")) {
            sub->overriding = !negated;
            continue;
        }
        if (acceptWord("FINAL")) {
            sub->finalMethod = !negated;
            continue;
        }
        if (negated) unexpected("OVERRIDING FINAL INSTANTIABLE");
        break;
    }
    sub->pos = here();
    bool map = false, order = false;
    // MAP or ORDER must lead to MEMBER FUNCTION: a constructor or procedure after them is rejected
    // below.
    if (acceptWord("MAP")) map = true;
    else if (acceptWord("ORDER")) order = true;
    if (acceptWord("CONSTRUCTOR")) {
        if (map || order) unexpected("MEMBER");
        sub->method = Subprogram::Method::Constructor;
        expectWord("FUNCTION");
        sub->isFunction = true;
    } else {
        if (acceptWord("STATIC") && !map && !order) sub->method = Subprogram::Method::Static;
        else {
            expectWord("MEMBER");
            sub->method = Subprogram::Method::Member;
        }
        sub->isFunction = acceptWord("FUNCTION");
        // A member or static method without FUNCTION must be a PROCEDURE.
        if (!sub->isFunction) {
            if (map || order) unexpected("FUNCTION");
            expectWord("PROCEDURE");
        }
    }
    sub->mapMethod = map;
    sub->orderMethod = order;
    sub->pos = here();
    sub->name = expectName();
    if (isOp("(")) sub->params = parseParams();
    // SELF: the object a member works on, IN for a function and IN OUT for a procedure or a
    // constructor, unless the method names it itself
    if (sub->method != Subprogram::Method::Static && (sub->params.empty() || sub->params.front().name != "SELF")) {
        ParamDecl self;
        self.pos = sub->pos;
        self.name = "SELF";
        self.mode = sub->isFunction && sub->method == Subprogram::Method::Member ? ParamMode::In : ParamMode::InOut;
        self.typeRef.pos = sub->pos;
        self.typeRef.name = {typeName};
        sub->params.insert(sub->params.begin(), std::move(self));
    }
    if (sub->isFunction) {
        expectWord("RETURN");
        // A constructor always returns the object type itself, written RETURN SELF AS RESULT.
        if (sub->method == Subprogram::Method::Constructor) {
            sub->returnRef.pos = here();
            expectWord("SELF");
            expectWord("AS");
            expectWord("RESULT");
            sub->returnRef.name = {typeName};
        } else {
            sub->returnRef = parseType();
        }
    }
    // These clauses are accepted and dropped; the empty loop only consumes them.
    while (acceptWord("DETERMINISTIC") || acceptWord("PARALLEL_ENABLE") || acceptWord("RESULT_CACHE")) {
    }
    // Specs inside the type pass false; in a TYPE BODY the method's body follows here.
    if (withBody) parseSubprogramBody(*sub);
    return sub;
}

void PlParser::parseTypeUnit(Unit& unit) {
    // A TYPE BODY holds only methods with bodies up to END, stored as package declarations the way
    // a package body's subprograms are.
    if (acceptWord("BODY")) {
        unit.kind = UnitKind::TypeBody;
        parseOwnerAndName(unit.owner, unit.name);
        if (!acceptWord("IS")) expectWord("AS");
        while (!isWord("END")) {
            // End of input before END is an error rather than an endless loop.
            if (peek().is(sql::TokenKind::End)) unexpected("END");
            auto sub = parseMethod(unit.name, true);
            if (!sub) {
                acceptOp(";");
                continue;
            }
            Decl d;
            d.kind = Decl::Kind::Subprogram;
            d.pos = sub->pos;
            d.sub = std::move(sub);
            unit.packageDecls.push_back(std::move(d));
        }
        expectWord("END");
        if (peek().is(sql::TokenKind::Identifier)) advance();
        acceptOp(";");
        return;
    }
    unit.kind = UnitKind::Type;
    auto t = std::make_shared<TypeDecl>();
    t->pos = here();
    parseOwnerAndName(unit.owner, unit.name);
    t->name = unit.name;
    // FORCE and the OID string are read and not recorded.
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
    const bool under = acceptWord("UNDER");
    if (under) {
        t->under.push_back(expectName());
        // UNDER owner.name puts two names into t->under, a plain name one.
        if (acceptOp(".")) t->under.push_back(expectName());
    } else if (!acceptWord("AS") && !acceptWord("IS")) {
        // CREATE TYPE t; an incomplete type, completed by a later CREATE OR REPLACE
        acceptOp(";");
        // Only CREATE TYPE t with nothing after it, or a semicolon, reaches refuse; any other
        // token is reported as a missing AS or IS.
        if (!peek().is(sql::TokenKind::End)) unexpected("AS IS");
        refuse("incomplete types");
    }
    std::vector<Decl> methods;
    // An UNDER type is an object type without the OBJECT word; object types are records with
    // objectType set.
    if (under || acceptWord("OBJECT")) {
        t->kind = TypeDecl::Kind::Record;
        t->objectType = true;
        // a subtype may add nothing of its own
        if (!under || isOp("(")) {
            expectOp("(");
            do {
                // Methods and attributes may be mixed in one comma list; methods are set aside so
                // that they follow the type's own declaration.
                if (atMethod()) {
                    if (auto sub = parseMethod(unit.name, false)) {
                        Decl d;
                        d.kind = Decl::Kind::Subprogram;
                        d.pos = sub->pos;
                        d.sub = std::move(sub);
                        methods.push_back(std::move(d));
                    }
                    // In a do-while, continue jumps to the acceptOp(",") test, so a method still
                    // needs a comma before the next member.
                    continue;
                }
                std::string attribute = expectName();
                t->fields.emplace_back(attribute, parseType());
            } while (acceptOp(","));
            expectOp(")");
        }
        // [NOT] FINAL, [NOT] INSTANTIABLE, [NOT] PERSISTABLE
        for (;;) {
            const bool negated = acceptWord("NOT");
            if (acceptWord("FINAL")) t->notFinal = negated;
            else if (acceptWord("INSTANTIABLE")) t->notInstantiable = negated;
            else if (!acceptWord("PERSISTABLE")) {
                if (negated) unexpected("FINAL INSTANTIABLE PERSISTABLE");
                break;
            }
        }
    } else if (isWord("TABLE") || isWord("VARRAY") || isWord("VARYING")) {
        // Schema collection types take no INDEX BY; NOT and PERSISTABLE after them are skipped
        // token by token.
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
    // The type's declaration comes first, then its method specs in source order.
    for (auto& m : methods) unit.packageDecls.push_back(std::move(m));
}

} // namespace engine::plsql
