// GRANT and REVOKE of system privileges, roles (SYSAUTH$) and object privileges (OBJAUTH$).
#include "engine/catalog/GrantRows.h"
#include "engine/catalog/SynonymRows.h"
#include "engine/ddl/Statements.h"
#include "engine/ddl/SystemPrivileges.h"

#include <algorithm>

namespace engine::ddl {

namespace {

using catalog::ObjectType;

struct PrivilegeItem {
    std::string name;   // words joined by one blank
    int offset = -1;
};

// Privilege items up to ON, TO or FROM; a column list after UPDATE or REFERENCES is skipped.
std::vector<PrivilegeItem> parsePrivileges(DdlParser& p) {
    std::vector<PrivilegeItem> items;
    do {
        PrivilegeItem item;
        item.offset = p.peek().offset;
        while (p.peek().is(sql::TokenKind::Identifier) && !p.isWord("ON") && !p.isWord("TO") && !p.isWord("FROM")) {
            item.name += (item.name.empty() ? "" : " ") + p.next().text;
        }
        if (p.peek().is(sql::TokenKind::QuotedIdentifier) && item.name.empty()) item.name = p.next().text;
        if (item.name.empty()) p.fail(990, "missing or invalid privilege");
        if (p.isOperator("(")) p.skipParenthesized();
        items.push_back(item);
    } while (p.acceptOperator(","));
    return items;
}

std::vector<std::pair<UserRow, int>> parseGrantees(DdlStatement& st) {
    DdlParser& p = st.parser;
    std::vector<std::pair<UserRow, int>> grantees;
    do {
        int offset = p.peek().offset;
        std::string name = p.isWord("PUBLIC") ? p.next().text : p.name(1935);
        auto user = st.catalog.findUser(name);
        if (!user) throw oraError(1917, "user or role '" + name + "' does not exist", offset);
        grantees.emplace_back(*user, offset);
    } while (p.acceptOperator(","));
    return grantees;
}

bool holdsWithAdmin(DdlStatement& st, const std::string& privilege) {
    return catalog::holdsWithAdminOption(st.db(), st.context.userId(), privilege);
}

// A system privilege or a role, as GRANT and REVOKE name it.
struct SystemGrant {
    std::string privilege;
    bool isRole = false;
    int offset = -1;
};

std::vector<SystemGrant> resolveSystemGrants(DdlStatement& st, const std::vector<PrivilegeItem>& items) {
    std::vector<SystemGrant> grants;
    for (const auto& item : items) {
        if (item.name == "ALL PRIVILEGES" || item.name == "ALL") {
            for (const auto& name : allSystemPrivileges())
                if (name != "SYSDBA" && name != "SYSOPER") grants.push_back({name, false, item.offset});
            continue;
        }
        if (isSystemPrivilege(item.name)) {
            grants.push_back({item.name, false, item.offset});
            continue;
        }
        if (item.name.find(' ') != std::string::npos) throw oraError(990, "missing or invalid privilege", item.offset);
        auto role = st.catalog.findUser(item.name);
        if (!role || !role->isRole || role->id == catalog::kPublicUserId) throw oraError(1919, item.name, item.offset);
        grants.push_back({item.name, true, item.offset});
    }
    for (const auto& g : grants) {
        if (holdsWithAdmin(st, g.privilege)) continue;
        if (g.isRole && !st.context.hasSystemPrivilege("GRANT ANY ROLE"))
            throw oraError(1932, "ADMIN option not granted for role '" + g.privilege + "'", g.offset);
        if (!g.isRole && !st.context.hasSystemPrivilege("GRANT ANY PRIVILEGE")) throw oraError(1031, {}, g.offset);
    }
    return grants;
}

// The object a GRANT or REVOKE names, a synonym followed to its target.
ObjectRow resolveGrantObject(DdlStatement& st, QualifiedName name) {
    for (int depth = 0; depth < 8; ++depth) {
        UserRow owner = st.schemaOf(name);
        auto object = st.catalog.findInTableNamespace(owner.id, name.name);
        if (!object && name.owner.empty()) object = st.catalog.findInTableNamespace(catalog::kPublicUserId, name.name);
        if (!object) throw oraError(942, {}, name.offset);
        if (object->type != ObjectType::Synonym) return *object;
        auto target = catalog::synonymTarget(st.db(), object->id);
        if (!target || !target->link.empty()) throw oraError(942, {}, name.offset);
        name.owner = target->owner;
        name.name = target->name;
    }
    throw oraError(1775, "looping chain of synonyms", name.offset);
}

std::vector<std::string> objectPrivilegesFor(ObjectType type) {
    switch (type) {
    // READ: a query's privilege without SELECT's locking (FOR UPDATE, LOCK TABLE).
    case ObjectType::Table: return {"ALTER", "DELETE", "INDEX", "INSERT", "READ", "REFERENCES", "SELECT", "UPDATE"};
    case ObjectType::View: return {"DELETE", "INSERT", "READ", "REFERENCES", "SELECT", "UPDATE"};
    case ObjectType::Sequence: return {"ALTER", "SELECT"};
    case ObjectType::Procedure:
    case ObjectType::Function:
    case ObjectType::Package:
    case ObjectType::Type: return {"DEBUG", "EXECUTE"};
    case ObjectType::Directory: return {"READ", "WRITE"};
    default: return {};
    }
}

std::vector<std::string> resolveObjectPrivileges(const std::vector<PrivilegeItem>& items, const ObjectRow& object) {
    std::vector<std::string> valid = objectPrivilegesFor(object.type);
    std::vector<std::string> privileges;
    for (const auto& item : items) {
        if (item.name == "ALL" || item.name == "ALL PRIVILEGES") {
            // SELECT already holds all that READ gives; ALL is listed as before READ came.
            for (const auto& privilege : valid)
                if (privilege != "READ" || object.type == ObjectType::Directory) privileges.push_back(privilege);
            continue;
        }
        static const std::vector<std::string> known = {"ALTER",  "DEBUG",  "DELETE", "EXECUTE", "INDEX", "INSERT",
                                                       "READ", "REFERENCES", "SELECT", "UPDATE", "WRITE"};
        if (std::find(known.begin(), known.end(), item.name) == known.end())
            throw oraError(990, "missing or invalid privilege", item.offset);
        if (std::find(valid.begin(), valid.end(), item.name) == valid.end()) {
            bool unit = object.type == ObjectType::Procedure || object.type == ObjectType::Function ||
                        object.type == ObjectType::Package;
            if (unit) throw oraError(2225, "only EXECUTE and DEBUG privileges are valid for procedures", item.offset);
            if (object.type == ObjectType::Directory) throw oraError(22928, {}, item.offset);
            if (item.name == "EXECUTE") throw oraError(2224, "EXECUTE privilege not allowed for tables", item.offset);
            throw oraError(2205, "only SELECT and ALTER privileges are valid for sequences", item.offset);
        }
        privileges.push_back(item.name);
    }
    return privileges;
}

bool mayGrantObject(DdlStatement& st, const ObjectRow& object, const std::string& privilege) {
    if (object.ownerId == st.context.userId()) return true;
    if (st.context.hasSystemPrivilege("GRANT ANY OBJECT PRIVILEGE")) return true;
    return catalog::holdsGrantable(st.db(), object.id, st.context.userId(), privilege);
}

// The name after ON: true for a directory (the word DIRECTORY leads), else a schema object.
bool grantedName(DdlParser& p, QualifiedName& name) {
    if (p.acceptWord("DIRECTORY")) {
        name.offset = p.peek().offset;
        name.name = p.name(22929);
        return true;
    }
    name = p.qualifiedName(903);
    return false;
}

ObjectRow resolveNamed(DdlStatement& st, const QualifiedName& name, bool directory) {
    if (!directory) return resolveGrantObject(st, name);
    auto object = findDirectory(st, name.name);
    if (!object) throw oraError(942, {}, name.offset);
    return *object;
}

void grantObject(DdlStatement& st, const std::vector<PrivilegeItem>& items) {
    DdlParser& p = st.parser;
    QualifiedName name;
    bool directory = grantedName(p, name);
    p.expectWord("TO");
    auto grantees = parseGrantees(st);
    bool grantable = p.acceptWords({"WITH", "GRANT", "OPTION"});
    p.acceptWords({"WITH", "HIERARCHY", "OPTION"});
    p.expectEnd();
    ObjectRow object = resolveNamed(st, name, directory);
    auto privileges = resolveObjectPrivileges(items, object);
    for (const auto& privilege : privileges)
        if (!mayGrantObject(st, object, privilege)) throw oraError(1031, {}, name.offset);
    for (const auto& [grantee, offset] : grantees) {
        if (grantee.id == st.context.userId())
            throw oraError(1749, "you may not GRANT/REVOKE privileges to/from yourself", offset);
        for (const auto& privilege : privileges)
            catalog::addObjectGrant(st.db(), object.id, st.context.userId(), grantee.id, privilege, grantable);
    }
    // A grant takes nothing away, so the object's dependants stay valid (Oracle leaves them
    // alone); the executor drops cached statements after every DDL anyway.
}

void revokeObject(DdlStatement& st, const std::vector<PrivilegeItem>& items) {
    DdlParser& p = st.parser;
    QualifiedName name;
    bool directory = grantedName(p, name);
    p.expectWord("FROM");
    auto grantees = parseGrantees(st);
    p.acceptWords({"CASCADE", "CONSTRAINTS"});
    p.acceptWord("FORCE");
    p.expectEnd();
    ObjectRow object = resolveNamed(st, name, directory);
    auto privileges = resolveObjectPrivileges(items, object);
    bool all = items.size() == 1 && (items[0].name == "ALL" || items[0].name == "ALL PRIVILEGES");
    bool overrides = object.ownerId == st.context.userId() || st.context.hasSystemPrivilege("GRANT ANY OBJECT PRIVILEGE");
    for (const auto& [grantee, offset] : grantees) {
        int revoked = 0;
        for (const auto& privilege : privileges) {
            int changes =
                catalog::deleteObjectGrant(st.db(), object.id, grantee.id, privilege, st.context.userId(), overrides);
            revoked += changes;
            if (changes == 0 && !all) throw oraError(1927, "cannot REVOKE privileges you did not grant", offset);
        }
        if (revoked == 0) throw oraError(1927, "cannot REVOKE privileges you did not grant", offset);
    }
    st.objectChanged(object.id);
}

void grantSystem(DdlStatement& st, const std::vector<PrivilegeItem>& items) {
    DdlParser& p = st.parser;
    auto grants = resolveSystemGrants(st, items);
    p.expectWord("TO");
    auto grantees = parseGrantees(st);
    bool admin = p.acceptWords({"WITH", "ADMIN", "OPTION"}) || p.acceptWords({"WITH", "DELEGATE", "OPTION"});
    p.expectEnd();
    for (const auto& [grantee, offset] : grantees) {
        for (const auto& g : grants) {
            if (g.isRole && grantee.name == g.privilege)
                throw oraError(1934, "circular role grant detected", offset);
            catalog::addSystemGrant(st.db(), grantee.id, g.privilege, g.isRole, admin);
        }
    }
}

void revokeSystem(DdlStatement& st, const std::vector<PrivilegeItem>& items) {
    DdlParser& p = st.parser;
    auto grants = resolveSystemGrants(st, items);
    p.expectWord("FROM");
    auto grantees = parseGrantees(st);
    p.expectEnd();
    for (const auto& [grantee, offset] : grantees) {
        for (const auto& g : grants) {
            if (catalog::deleteSystemGrant(st.db(), grantee.id, g.privilege)) continue;
            if (g.isRole) throw oraError(1951, "ROLE '" + g.privilege + "' not granted to '" + grantee.name + "'", g.offset);
            if (items.size() == 1 && (items[0].name == "ALL PRIVILEGES" || items[0].name == "ALL")) continue;
            throw oraError(1952, "system privileges not granted to '" + grantee.name + "'", g.offset);
        }
    }
}

bool isObjectGrant(DdlParser& p) {
    std::size_t start = p.position();
    bool on = false;
    while (!p.atEnd() && !p.isWord("TO") && !p.isWord("FROM")) {
        if (p.isWord("ON")) on = true;
        p.next();
    }
    p.setPosition(start);
    return on;
}

} // namespace

// [INHERIT | TRANSLATE SQL] ... ON USER: rights over a user rather than a schema object.
void refuseUserPrivileges(const DdlParser& p) {
    if (p.isWord("INHERIT") && (p.isWord("PRIVILEGES", 1) || p.isWord("ANY", 1)))
        throw unimplemented("INHERIT PRIVILEGES", p.peek().offset);
    if (p.isWord("TRANSLATE") && p.isWord("SQL", 1)) throw unimplemented("TRANSLATE SQL", p.peek().offset);
}

void grant(DdlStatement& st) {
    DdlParser& p = st.parser;
    refuseUserPrivileges(p);
    bool onObject = isObjectGrant(p);
    auto items = parsePrivileges(p);
    if (onObject) {
        p.expectWord("ON");
        return grantObject(st, items);
    }
    grantSystem(st, items);
}

void revoke(DdlStatement& st) {
    DdlParser& p = st.parser;
    refuseUserPrivileges(p);
    bool onObject = isObjectGrant(p);
    auto items = parsePrivileges(p);
    if (onObject) {
        p.expectWord("ON");
        return revokeObject(st, items);
    }
    revokeSystem(st, items);
}

} // namespace engine::ddl
