// CREATE, ALTER and DROP of users and roles (USER$), DROP USER CASCADE with all the user owns.
#include "engine/catalog/Accounts.h"
#include "engine/catalog/GrantRows.h"
#include "engine/catalog/UnitCatalog.h"
#include "engine/ddl/Statements.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteQuote.h"

namespace engine::ddl {

using sqlite::execSql;
using sqlite::quoteIdentifier;

namespace {

struct UserOptions {
    std::optional<std::string> password;   // set when IDENTIFIED BY was given
    bool external = false;
    std::string defaultTablespace, temporaryTablespace;
};

void requireTablespace(DdlStatement& st, const std::string& name, int offset) {
    if (!catalog::tablespaceExists(st.db(), name)) throw oraError(959, "tablespace '" + name + "' does not exist", offset);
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
            // DEFAULT is the one profile there is: CREATE PROFILE is not covered
            int offset = p.peek().offset;
            if (!p.acceptWord("DEFAULT")) throw oraError(2380, "profile " + p.name(922) + " does not exist", offset);
        } else if (p.isWord("NO") && p.isWord("AUTHENTICATION", 1)) {
            throw unimplemented("schema-only accounts (NO AUTHENTICATION)", p.peek().offset);
        } else if (p.isWord("GRANT") || p.isWord("REVOKE")) {
            throw unimplemented("proxy users (CONNECT THROUGH)", p.peek().offset);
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
        catalog::UnitCatalog(db).deleteCodeRows(object.id);
        st.catalog.deleteObject(object.id);
        st.objectChanged(object.id);
    }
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
    catalog::addUser(st.db(), catalog::nextUserId(st.db()), name, *o.password,
                     o.defaultTablespace.empty() ? std::string("SYSTEM") : o.defaultTablespace,
                     o.temporaryTablespace.empty() ? std::string("SYSTEM") : o.temporaryTablespace, st.now());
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
    catalog::updateUser(st.db(), user->id, o.password, o.defaultTablespace, o.temporaryTablespace);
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
    catalog::deleteUser(st.db(), user->id);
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
    catalog::addRole(st.db(), catalog::nextUserId(st.db()), name, st.now());
    // The creator may hand the role on, as Oracle grants it to them WITH ADMIN OPTION.
    catalog::addSystemGrant(st.db(), st.context.userId(), name, true, true);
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
    if (!catalog::holdsRoleWithAdminOption(st.db(), st.context.userId(), name))
        st.requireSystemPrivilege("DROP ANY ROLE", offset);
    catalog::deleteRole(st.db(), role->id, name);
}

} // namespace engine::ddl
