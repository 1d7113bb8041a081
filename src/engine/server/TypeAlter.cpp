// ALTER TYPE: COMPILE of the type or its body, and the type's evolution (attributes and method
// declarations added, dropped or modified, FINAL and INSTANTIABLE), which compiles the changed
// type declaration again and invalidates the units that use the type. Tables keep their rows:
// an attribute that their stored objects would lose or read differently is refused by name.
#include "engine/server/UnitDdl.h"

#include "engine/OraError.h"
#include "engine/catalog/TypeRows.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionEnvironment.h"
#include "engine/server/TypeSpecEdit.h"
#include "engine/sql/Lexer.h"

#include <cctype>

namespace engine::plsql {

namespace {

bool endsClause(const sql::Token& t) {
    return t.is(sql::TokenKind::End) || t.isOperator(";") || t.isWord("CASCADE") || t.isWord("INVALIDATE");
}

std::string upperWord(const sql::Token& t) {
    std::string s = t.text;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool startsClause(const sql::Token& t) {
    return t.isWord("ADD") || t.isWord("DROP") || t.isWord("MODIFY") || t.isWord("NOT") || t.isWord("FINAL") ||
           t.isWord("INSTANTIABLE");
}

} // namespace

std::string UnitDdl::textUntilClauseEnd() {
    std::size_t first = pos_;
    int depth = 0;
    while (!endsClause(peek())) {
        if (depth == 0 && peek().isOperator(",") && startsClause(peek(1))) break;
        if (peek().isOperator("(")) ++depth;
        if (peek().isOperator(")")) --depth;
        next();
    }
    if (pos_ == first) throw oraError(936, "missing expression", peek().offset);
    const int from = tokens_[first].offset;
    const sql::Token& last = tokens_[pos_ - 1];
    return text_.substr(from, last.offset + last.length - from);
}

void UnitDdl::alterType() {
    Name n = qualifiedName();
    std::string owner = changeableSchema(n, "ALTER ANY TYPE");
    std::optional<UnitRow> row;
    env_.locked([&] { row = UnitCatalog(env_.db().connection()).find(owner, n.name, catalog::ObjectType::Type); });
    if (!row) throw oraError(4043, owner + "." + n.name, n.offset);

    if (accept("COMPILE")) {
        accept("DEBUG");
        bool spec = true, body = true;
        if (accept("SPECIFICATION")) body = false;
        else if (accept("BODY")) spec = false;
        const bool reuse = accept("REUSE");
        if (reuse) expect("SETTINGS");
        expectEnd();
        const std::optional<std::string> ccflags = reuse ? std::nullopt : std::optional<std::string>(env_.sessionCcflags());
        if (spec) compileStored(*row, ccflags);
        std::optional<UnitRow> bodyRow;
        env_.locked([&] { bodyRow = UnitCatalog(env_.db().connection()).find(owner, n.name, catalog::ObjectType::TypeBody); });
        if (body && bodyRow) compileStored(*bodyRow, ccflags);
        else if (!spec) throw oraError(4043, owner + "." + n.name, n.offset);
        return;
    }
    if (accept("REPLACE")) throw unimplemented("ALTER TYPE ... REPLACE", tokens_[pos_ - 1].offset);

    // a collection's limit and element type stay as created
    for (std::size_t i = pos_; i + 1 < tokens_.size(); ++i)
        if (tokens_[i].isWord("MODIFY") && (tokens_[i + 1].isWord("LIMIT") || tokens_[i + 1].isWord("ELEMENT")))
            throw unimplemented("ALTER TYPE ... MODIFY " + upperWord(tokens_[i + 1]), tokens_[i].offset);
    std::string source;
    env_.locked([&] { source = UnitCatalog(env_.db().connection()).source(row->id); });
    TypeSpecEdit edit(source);
    bool attributesChange = false, attributesDropped = false;
    do {
        const sql::Token& at = peek();
        if (accept("NOT")) {
            if (accept("FINAL")) edit.setFinal(false);
            else if (accept("INSTANTIABLE")) edit.setInstantiable(false);
            else throw oraError(922, "missing or invalid option", peek().offset);
        } else if (accept("FINAL")) {
            edit.setFinal(true);
        } else if (accept("INSTANTIABLE")) {
            edit.setInstantiable(true);
        } else if (accept("ADD") || accept("DROP") || accept("MODIFY")) {
            const std::string verb = upperWord(at);
            if (accept("ATTRIBUTE")) {
                attributesChange = true;
                attributesDropped = attributesDropped || verb != "ADD";
                // one attribute, or a parenthesized list of them
                std::vector<std::string> items;
                if (peek().isOperator("(")) {
                    next();
                    std::size_t first = pos_;
                    int depth = 1;
                    std::size_t start = first;
                    for (; depth > 0 && !peek().is(sql::TokenKind::End); next()) {
                        if (peek().isOperator("(")) ++depth;
                        if (peek().isOperator(")")) --depth;
                        if ((depth == 1 && peek().isOperator(",")) || depth == 0) {
                            if (pos_ == start) throw oraError(936, "missing expression", peek().offset);
                            const sql::Token& last = tokens_[pos_ - 1];
                            items.push_back(text_.substr(tokens_[start].offset, last.offset + last.length - tokens_[start].offset));
                            start = pos_ + 1;
                        }
                    }
                } else {
                    items.push_back(textUntilClauseEnd());
                }
                for (const auto& item : items) {
                    auto words = sql::Lexer::tokenize(item);
                    std::string name = upperWord(words[0]);
                    bool done = true;
                    if (verb == "ADD") edit.addElement(item, true);
                    else if (verb == "DROP") done = edit.dropAttribute(name);
                    else done = edit.modifyAttribute(name, item);
                    if (!done) throw oraError(22324, "altered type has compilation errors", at.offset);
                }
            } else {
                std::string spec = textUntilClauseEnd();
                if (verb == "ADD") edit.addElement(spec, false);
                else if (verb != "DROP" || !edit.dropMethod(spec))
                    throw oraError(22324, "altered type has compilation errors", at.offset);
            }
        } else {
            throw oraError(922, "missing or invalid option", peek().offset);
        }
    } while (accept(","));
    // dependent handling: INVALIDATE, or CASCADE [[NOT] INCLUDING TABLE DATA | CONVERT TO SUBSTITUTABLE] [FORCE]
    if (!accept("INVALIDATE") && accept("CASCADE")) {
        if (accept("NOT")) {
            expect("INCLUDING");
            expect("TABLE");
            expect("DATA");
        } else if (accept("INCLUDING")) {
            expect("TABLE");
            expect("DATA");
        } else if (accept("CONVERT")) {
            expect("TO");
            expect("SUBSTITUTABLE");
        }
        accept("FORCE");
        if (accept("EXCEPTIONS")) throw unimplemented("ALTER TYPE ... EXCEPTIONS INTO", tokens_[pos_ - 1].offset);
    }
    expectEnd();

    env_.locked([&] {
        sqlite3* conn = env_.db().connection();
        // stored objects keep their attributes by position: tables holding them keep the type's
        if (attributesChange &&
            (catalog::hasObjectTables(conn, owner + "." + n.name) || (attributesDropped && catalog::hasTableDependents(conn, row->id))))
            throw unimplemented("ALTER TYPE ... ATTRIBUTE of a type whose objects tables keep", n.offset);
        UnitCatalog catalog(conn);
        env_.db().runUnlogged("ORA$UNIT", [&] {
            const std::string changed = edit.source();
            catalog.storeSource(row->id, changed);
            auto compilation = env_.compileSource(owner, catalog::ObjectType::Type, changed, row->id, env_.sessionCcflags());
            env_.recordOutcome(*row, compilation);
            catalog.touch(row->id, env_.db().now(), true);
            catalog::invalidateTypeDependants(conn, row->id);
        });
    });
}

} // namespace engine::plsql
