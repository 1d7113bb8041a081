// CREATE and DROP [PUBLIC] DATABASE LINK: LINK$ holds where the link leads and as whom.
#include "engine/ddl/Statements.h"

namespace engine::ddl {

namespace {

// Link names may be dotted with a domain (ORVIAUDT.WORLD).
std::string linkName(DdlParser& p) {
    std::string name = p.name(2010);
    while (p.acceptOperator(".")) name += "." + p.name(2010);
    return name;
}

} // namespace

void createDatabaseLink(DdlStatement& st, bool isPublic) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = linkName(p);
    std::string user, password, host;
    while (!p.atEnd()) {
        if (p.acceptWords({"CONNECT", "TO"})) {
            if (p.acceptWord("CURRENT_USER")) continue;
            user = p.name(1935);
            p.expectWord("IDENTIFIED");
            p.expectWord("BY");
            const sql::Token& t = p.peek();
            if (!t.is(sql::TokenKind::Identifier) && !t.is(sql::TokenKind::QuotedIdentifier)) p.fail(988, "missing or invalid password(s)");
            password = p.next().text;
        } else if (p.acceptWord("USING")) {
            host = p.stringLiteral();
        } else {
            p.fail(933);
        }
    }
    std::int64_t ownerId = isPublic ? catalog::kPublicUserId : st.context.userId();
    st.requireSystemPrivilege(isPublic ? "CREATE PUBLIC DATABASE LINK" : "CREATE DATABASE LINK", offset);
    if (st.catalog.linkExists(ownerId, name)) throw oraError(2011, "duplicate database link name", offset);
    st.catalog.addLink(ownerId, name, user, password, host, st.now());
}

void dropDatabaseLink(DdlStatement& st, bool isPublic) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = linkName(p);
    p.expectEnd();
    if (isPublic) st.requireSystemPrivilege("DROP PUBLIC DATABASE LINK", offset);
    std::int64_t ownerId = isPublic ? std::int64_t{catalog::kPublicUserId} : st.context.userId();
    if (!st.catalog.deleteLink(ownerId, name)) throw oraError(2024, "database link not found", offset);
}

} // namespace engine::ddl
