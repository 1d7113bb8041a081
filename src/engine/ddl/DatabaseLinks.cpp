// CREATE and DROP [PUBLIC] DATABASE LINK: LINK$ holds where the link leads and as whom.
#include "engine/ddl/Statements.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::changedRows;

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
    if (isPublic) st.requireSystemPrivilege("CREATE PUBLIC DATABASE LINK", offset);
    SqliteStatement exists(st.db(), "SELECT 1 FROM \"SYS.LINK$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2");
    exists.bind(1, ownerId).bind(2, name);
    if (exists.step()) throw oraError(2011, "duplicate database link name", offset);
    SqliteStatement ins(st.db(), "INSERT INTO \"SYS.LINK$\" (\"OWNER#\", \"NAME\", \"USERID\", \"PASSWORD\", \"HOST\", \"CTIME\") "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    ins.bind(1, ownerId).bind(2, name).bind(3, user).bind(4, password).bind(5, host).bind(6, st.now());
    ins.run();
}

void dropDatabaseLink(DdlStatement& st, bool isPublic) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = linkName(p);
    p.expectEnd();
    if (isPublic) st.requireSystemPrivilege("DROP PUBLIC DATABASE LINK", offset);
    SqliteStatement del(st.db(), "DELETE FROM \"SYS.LINK$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2");
    del.bind(1, isPublic ? std::int64_t{catalog::kPublicUserId} : st.context.userId()).bind(2, name);
    del.run();
    if (changedRows(st.db()) == 0) throw oraError(2024, "database link not found", offset);
}

} // namespace engine::ddl
