#include "engine/server/DdlEventOf.h"

#include "engine/OraError.h"
#include "engine/sql/Lexer.h"

namespace engine::server {

std::optional<DdlEvent> ddlEventOf(std::string_view text, const std::string& schema) {
    std::vector<sql::Token> tokens;
    try {
        tokens = sql::Lexer::tokenize(text);
    } catch (const OraError&) {
        return std::nullopt;
    }
    std::size_t i = 0;
    auto word = [&](std::size_t at) -> const sql::Token& { return tokens[std::min(at, tokens.size() - 1)]; };
    DdlEvent event;
    for (const char* verb : {"CREATE", "ALTER", "DROP"})
        if (word(0).isWord(verb)) event.event = verb;
    if (event.event.empty()) return std::nullopt;
    ++i;
    // the words between the verb and the object's type
    static const char* const modifiers[] = {"OR", "REPLACE", "GLOBAL", "PRIVATE", "TEMPORARY", "UNIQUE", "BITMAP",
                                            "PUBLIC", "EDITIONABLE", "NONEDITIONABLE", "EDITIONING", "FORCE", "NO",
                                            "SHARDED", "DUPLICATED", "IMMUTABLE", "BLOCKCHAIN", "MULTIVALUE"};
    for (bool more = true; more;) {
        more = false;
        for (const char* m : modifiers)
            if (word(i).isWord(m)) {
                ++i;
                more = true;
                break;
            }
    }
    if (!word(i).is(sql::TokenKind::Identifier)) return std::nullopt;
    event.objectType = word(i++).text;
    // the object types of two words
    if ((event.objectType == "PACKAGE" || event.objectType == "TYPE") && word(i).isWord("BODY")) event.objectType += " " + word(i++).text;
    else if (event.objectType == "MATERIALIZED" || (event.objectType == "DATABASE" && word(i).isWord("LINK")))
        event.objectType += " " + word(i++).text;
    if (word(i).isWord("IF") && word(i + 1).isWord("NOT") && word(i + 2).isWord("EXISTS")) i += 3;
    else if (word(i).isWord("IF") && word(i + 1).isWord("EXISTS")) i += 2;
    if (!word(i).is(sql::TokenKind::Identifier) && !word(i).is(sql::TokenKind::QuotedIdentifier)) return event;
    event.owner = schema;
    event.name = word(i++).text;
    if (word(i).isOperator(".") &&
        (word(i + 1).is(sql::TokenKind::Identifier) || word(i + 1).is(sql::TokenKind::QuotedIdentifier))) {
        event.owner = event.name;
        event.name = word(i + 1).text;
    }
    return event;
}

} // namespace engine::server
