// CREATE, ALTER and DROP of users and roles (USER$), DROP USER CASCADE with all the user owns.
#include "engine/ddl/Statements.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

namespace engine::ddl {

using sqlite::SqliteStatement;
using sqlite::execSql;
using sqlite::quoteIdentifier;

namespace {

struct UserOptions {
    std::optional<std::string> password;   // set when IDENTIFIED BY was given
    bool external = false;
    std::string defaultTablespace, temporaryTablespace;
};

void requireTablespace(DdlStatement& st, const std::string& name, int offset) {
    SqliteStatement s(st.db(), "SELECT 1 FROM \"SYS.TS$\" WHERE \"NAME\" = ?1");
    s.bind(1, name);
    if (!s.step()) throw oraError(959, "tablespace '" + name + "' does not exist", offset);
}

// A password is a name: upper-cased unless quoted, as Oracle compares it.
std::string parsePassword(DdlParser& p) {
    const sql::Token& t = p.peek();
    if (t.is(sql::TokenKind::Identifier) || t.is(sql::TokenKind::QuotedIdentifier)) return p.next().text;
    if (t.is(sql::TokenKind::Number)) return p.next().text;
    p.fail(988, "missing or invalid password(s)");
}

UserOptions parseUserOptions(DdlStatement& st) {
    DdlParser& p = st.parser;
    UserOptions o;
    while (!p.atEnd()) {
        if (p.acceptWord("IDENTIFIED")) {
            if (p.acceptWord("BY")) {
                o.password = parsePassword(p);
                if (p.acceptWord("REPLACE")) parsePassword(p);
            } else if (p.acceptWord("EXTERNALLY") || p.acceptWord("GLOBALLY")) {
                o.external = true;
                o.password = std::string();
                if (p.acceptWord("AS")) p.stringLiteral();
            } else {
                p.fail(924);
            }
        } else if (p.acceptWords({"DEFAULT", "TABLESPACE"})) {
            int offset = p.peek().offset;
            o.defaultTablespace = p.name(959);
            requireTablespace(st, o.defaultTablespace, offset);
        } else if (p.acceptWords({"TEMPORARY", "TABLESPACE"})) {
            int offset = p.peek().offset;
            o.temporaryTablespace = p.name(959);
            requireTablespace(st, o.temporaryTablespace, offset);
        } else if (p.acceptWord("QUOTA")) {
            if (!p.acceptWord("UNLIMITED")) {
                p.integer();
                if (p.isWord("K") || p.isWord("M") || p.isWord("G") || p.isWord("T")) p.next();
            }
            p.expectWord("ON");
            int offset = p.peek().offset;
            requireTablespace(st, p.name(959), offset);
        } else if (p.acceptWord("PROFILE")) {
            p.name(922);
        } else if (p.acceptWords({"PASSWORD", "EXPIRE"})) {
        } else if (p.acceptWord("ACCOUNT")) {
            if (!p.acceptWord("LOCK")) p.expectWord("UNLOCK");
        } else if (p.acceptWords({"DEFAULT", "ROLE"})) {
            // The roles a user has enabled at logon; all of them, as the engine keeps it.
            while (!p.atEnd()) p.next();
        } else {
            p.fail(922);
        }
    }
    return o;
}

std::int64_t nextUserId(sqlite3* db) {
    SqliteStatement s(db, "SELECT max(coalesce(max(\"USER#\"), 0) + 1, 100) FROM \"SYS.USER$\"");
    s.step();
    return s.integer(0);
}

// Removes everything a user owns: tables last-referenced first, then everything else.
void dropOwnedObjects(DdlStatement& st, const UserRow& user) {
    sqlite3* db = st.db();
    // Foreign keys from other schemas into this one go first, as with CASCADE CONSTRAINTS.
    for (const auto& object : st.catalog.objectsOwnedBy(user.id)) {
        if (object.type != catalog::ObjectType::Table) continue;
        for (const auto& fk : loadReferencingKeys(db, object.id)) {
            if (fk.childTable.ownerId == user.id) continue;
            dropEnforcementAround(db, fk.childTable.id);
            st.catalog.deleteConstraint(fk.constraint.id);
            rebuildEnforcement(db, fk.childTable.id, st.checkTranslator());
        }
    }
    for (const auto& object : st.catalog.objectsOwnedBy(user.id)) {
        if (!st.catalog.objectById(object.id)) continue;   // went with its table
        switch (object.type) {
        case catalog::ObjectType::Table: {
            dropEnforcementAround(db, object.id);
            TableModel model = loadTable(db, object);
            for (const auto& c : model.constraints) st.catalog.deleteConstraint(c.id);
            for (const auto& index : model.indexes) st.catalog.deleteObject(index.id);
            execSql(db, "DROP TABLE IF EXISTS main." + quoteIdentifier(object.sqliteName));
            break;
        }
        case catalog::ObjectType::View: execSql(db, "DROP VIEW IF EXISTS main." + quoteIdentifier(object.sqliteName)); break;
        case catalog::ObjectType::Index: execSql(db, "DROP INDEX IF EXISTS main." + quoteIdentifier(object.sqliteName)); break;
        default: break;
        }
        for (const char* t : {"SYS.SOURCE$", "SYS.ERROR$", "SYS.TRIGGER$", "SYS.ARGUMENT$"})
            sqlite::deleteRows(db, t, "OBJ#", object.id);
        st.catalog.deleteObject(object.id);
        st.objectChanged(object.id);
    }
    sqlite::deleteRows(db, "SYS.LINK$", "OWNER#", user.id);
}

} // namespace

void createUser(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(1935);
    st.requireSystemPrivilege("CREATE USER", offset);
    UserOptions o = parseUserOptions(st);
    if (!o.password) p.fail(924);
    if (st.catalog.findUser(name)) throw oraError(1920, name, offset);
    SqliteStatement ins(st.db(), "INSERT INTO \"SYS.USER$\" (\"USER#\", \"NAME\", \"TYPE#\", \"PASSWORD\", "
                                 "\"DEFAULT_TABLESPACE\", \"TEMPORARY_TABLESPACE\", \"CTIME\") VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6)");
    ins.bind(1, nextUserId(st.db())).bind(2, name).bind(3, *o.password);
    ins.bind(4, o.defaultTablespace.empty() ? std::string("SYSTEM") : o.defaultTablespace);
    ins.bind(5, o.temporaryTablespace.empty() ? std::string("SYSTEM") : o.temporaryTablespace).bind(6, st.now());
    ins.run();
}

void alterUser(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(1935);
    auto user = st.catalog.findUser(name);
    if (!user || user->isRole) throw oraError(1918, name, offset);
    UserOptions o = parseUserOptions(st);
    bool onlyOwnPassword = name == st.context.user() && o.defaultTablespace.empty() && o.temporaryTablespace.empty();
    if (!onlyOwnPassword) st.requireSystemPrivilege("ALTER USER", offset);
    SqliteStatement up(st.db(), "UPDATE \"SYS.USER$\" SET \"PASSWORD\" = CASE WHEN ?2 THEN ?3 ELSE \"PASSWORD\" END, "
                                "\"DEFAULT_TABLESPACE\" = coalesce(?4, \"DEFAULT_TABLESPACE\"), "
                                "\"TEMPORARY_TABLESPACE\" = coalesce(?5, \"TEMPORARY_TABLESPACE\") WHERE \"USER#\" = ?1");
    up.bind(1, user->id).bind(2, static_cast<std::int64_t>(o.password ? 1 : 0)).bind(3, o.password.value_or(""));
    up.bind(4, o.defaultTablespace).bind(5, o.temporaryTablespace);
    up.run();
}

void dropUser(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(1935);
    bool cascade = p.acceptWord("CASCADE");
    p.expectEnd();
    auto user = st.catalog.findUser(name);
    if (!user || user->isRole) throw oraError(1918, name, offset);
    st.requireSystemPrivilege("DROP USER", offset);
    if (st.context.userConnected(name)) throw oraError(1940, "cannot drop a user that is currently connected", offset);
    if (!st.catalog.objectsOwnedBy(user->id).empty()) {
        if (!cascade) throw oraError(1922, "CASCADE must be specified to drop '" + name + "'", offset);
        dropOwnedObjects(st, *user);
    }
    sqlite::deleteRows(st.db(), "SYS.SYSAUTH$", "GRANTEE#", user->id);
    sqlite::deleteRows(st.db(), "SYS.OBJAUTH$", "GRANTEE#", user->id);
    sqlite::deleteRows(st.db(), "SYS.OBJAUTH$", "GRANTOR#", user->id);
    sqlite::deleteRows(st.db(), "SYS.USER$", "USER#", user->id);
}

void createRole(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(1937);
    st.requireSystemPrivilege("CREATE ROLE", offset);
    if (p.acceptWords({"NOT", "IDENTIFIED"})) {
    } else if (p.acceptWord("IDENTIFIED")) {
        if (p.acceptWord("BY")) parsePassword(p);
        else if (!p.acceptWord("EXTERNALLY") && !p.acceptWord("GLOBALLY")) p.fail(924);
    }
    p.expectEnd();
    if (st.catalog.findUser(name)) throw oraError(1921, name, offset);
    std::int64_t id = nextUserId(st.db());
    SqliteStatement ins(st.db(), "INSERT INTO \"SYS.USER$\" (\"USER#\", \"NAME\", \"TYPE#\", \"CTIME\") VALUES (?1, ?2, 0, ?3)");
    ins.bind(1, id).bind(2, name).bind(3, st.now());
    ins.run();
    // The creator may hand the role on, as Oracle grants it to them WITH ADMIN OPTION.
    SqliteStatement grant(st.db(), "INSERT OR REPLACE INTO \"SYS.SYSAUTH$\" (\"GRANTEE#\", \"PRIVILEGE\", \"IS_ROLE\", "
                                   "\"ADMIN_OPTION\") VALUES (?1, ?2, 1, 'YES')");
    grant.bind(1, st.context.userId()).bind(2, name);
    grant.run();
}

void alterRole(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(1937);
    auto role = st.catalog.findUser(name);
    if (!role || !role->isRole) throw oraError(1919, name, offset);
    st.requireSystemPrivilege("ALTER ANY ROLE", offset);
    if (!p.acceptWords({"NOT", "IDENTIFIED"})) {
        p.expectWord("IDENTIFIED");
        if (p.acceptWord("BY")) parsePassword(p);
        else if (!p.acceptWord("EXTERNALLY") && !p.acceptWord("GLOBALLY")) p.fail(924);
    }
    p.expectEnd();
}

void dropRole(DdlStatement& st) {
    DdlParser& p = st.parser;
    int offset = p.peek().offset;
    std::string name = p.name(1937);
    p.expectEnd();
    auto role = st.catalog.findUser(name);
    if (!role || !role->isRole || role->id == catalog::kPublicUserId) throw oraError(1919, name, offset);
    SqliteStatement admin(st.db(), "SELECT 1 FROM \"SYS.SYSAUTH$\" WHERE \"GRANTEE#\" = ?1 AND \"PRIVILEGE\" = ?2 "
                                   "AND \"IS_ROLE\" = 1 AND \"ADMIN_OPTION\" = 'YES'");
    admin.bind(1, st.context.userId()).bind(2, name);
    if (!admin.step()) st.requireSystemPrivilege("DROP ANY ROLE", offset);
    SqliteStatement grants(st.db(), "DELETE FROM \"SYS.SYSAUTH$\" WHERE \"PRIVILEGE\" = ?1 AND \"IS_ROLE\" = 1");
    grants.bind(1, name);
    grants.run();
    sqlite::deleteRows(st.db(), "SYS.SYSAUTH$", "GRANTEE#", role->id);
    sqlite::deleteRows(st.db(), "SYS.OBJAUTH$", "GRANTEE#", role->id);
    sqlite::deleteRows(st.db(), "SYS.USER$", "USER#", role->id);
}

} // namespace engine::ddl
