// Resolving names the Oracle way: current schema, private then public synonyms, links;
// and hiding what the session may not see.
#include "engine/catalog/CatalogLookup.h"

#include "engine/OraError.h"
#include "engine/catalog/BlockDamage.h"
#include "engine/sqlite/RowidKey.h"
#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <cctype>
#include <map>

namespace engine::catalog {

using sqlite::SqliteStatement;

namespace {

constexpr int kMaxSynonymDepth = 16;

std::string quoted(const std::string& alias, const char* table) {
    return sqlite::quoteIdentifier(alias) + "." + sqlite::quoteIdentifier(table);
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A remote object is read through a temporary view named "ALIAS:OWNER.NAME", so that it is
// one plain name like every local object, whoever quotes it.
std::string remoteView(sqlite3* db, const std::string& alias, const std::string& remoteName) {
    std::string view = alias + ":" + remoteName;
    std::string sql = "CREATE TEMP VIEW IF NOT EXISTS " + sqlite::quoteIdentifier(view) + " AS SELECT * FROM " +
                      sqlite::quoteIdentifier(alias) + "." + sqlite::quoteIdentifier(remoteName);
    SqliteStatement(db, sql).run();
    return view;
}

} // namespace

OraType oraTypeFromName(const std::string& typeName) {
    static const std::pair<const char*, OraType> names[] = {
        {"VARCHAR2", OraType::Varchar2}, {"VARCHAR", OraType::Varchar2}, {"NVARCHAR2", OraType::Varchar2},
        {"CHAR", OraType::Char},         {"NCHAR", OraType::Char},       {"NUMBER", OraType::Number},
        {"INTEGER", OraType::Number},    {"FLOAT", OraType::Number},     {"DATE", OraType::Date},
        {"TIMESTAMP", OraType::Date},    {"LONG", OraType::Long},        {"CLOB", OraType::Clob},
        {"NCLOB", OraType::Clob},        {"BLOB", OraType::Blob},        {"BFILE", OraType::Blob},       {"RAW", OraType::Raw},
        {"LONG RAW", OraType::LongRaw},  {"ROWID", OraType::Rowid},      {"UROWID", OraType::Rowid},
    };
    for (const auto& [name, type] : names)
        if (typeName == name) return type;
    // an object or collection type of the schema (OWNER.NAME): its values travel packed
    if (typeName.find('.') != std::string::npos) return OraType::Blob;
    if (typeName.rfind("INTERVAL DAY", 0) == 0) return OraType::Number;   // kept as its days
    return OraType::Varchar2;
}

CatalogLookup::CatalogLookup(sqlite3* db, LookupIdentity identity)
    : db_(db), identity_(std::move(identity)), privileges_(db, identity_.userId, identity_.sysdba, identity_.roles) {}

bool CatalogLookup::isPublicDictionaryName(const std::string& name) {
    return startsWith(name, "ALL_") || startsWith(name, "USER_") || name == "DUAL";
}

std::optional<ObjectInfo> CatalogLookup::findObject(const std::string& owner, const std::string& name,
                                                         const std::string& link) {
    if (!link.empty()) return findRemote(owner, name, link);
    auto object = resolve("main", owner, name, identity_.schema, identity_.user, 0);
    if (!object || !object->link.empty()) return object;
    if (!visible(*object, Grantee{identity_.user, identity_.userId, identity_.sysdba, privileges_})) return std::nullopt;
    if (object->type == ObjectType::View) validateView(*object);
    return object;
}

void CatalogLookup::validateView(ObjectInfo& view) {
    if (!identity_.recompileView) return;
    {
        SqliteStatement q(db_, "SELECT \"STATUS\" FROM \"SYS.OBJ$\" WHERE \"OBJ#\" = ?1");
        q.bind(1, view.objectId);
        if (!q.step() || q.integer(0) == 1) return;
    }
    try {
        identity_.recompileView(view.objectId);
    } catch (const OraError& e) {
        if (e.code() == 1013) throw;
        throw oraError(4063, "view \"" + view.owner + "." + view.name + "\" has errors");
    }
    view.columns.clear();
    loadColumns("main", view);
}

std::optional<ObjectInfo> CatalogLookup::resolve(const std::string& alias, const std::string& owner,
                                                      const std::string& name, const std::string& defaultSchema,
                                                      const std::string& userForSynonyms, int depth) {
    if (depth > kMaxSynonymDepth) return std::nullopt;
    std::int64_t synonymId = 0;
    if (!owner.empty()) {
        auto object = objectIn(alias, owner, name, synonymId);
        if (object) return object;
        if (synonymId) return followSynonym(alias, synonymId, userForSynonyms, depth);
        return std::nullopt;
    }
    if (auto object = objectIn(alias, defaultSchema, name, synonymId)) return object;
    if (synonymId) return followSynonym(alias, synonymId, userForSynonyms, depth);
    if (userForSynonyms != defaultSchema) {
        // Only the user's synonyms count here; its objects are not in the current schema.
        objectIn(alias, userForSynonyms, name, synonymId);
        if (synonymId) return followSynonym(alias, synonymId, userForSynonyms, depth);
    }
    synonymId = 0;
    objectIn(alias, "PUBLIC", name, synonymId);
    if (synonymId) return followSynonym(alias, synonymId, userForSynonyms, depth);
    return std::nullopt;
}

std::optional<ObjectInfo> CatalogLookup::objectIn(const std::string& alias, const std::string& owner,
                                                       const std::string& name, std::int64_t& synonymId) {
    synonymId = 0;
    // Indexes, package bodies and triggers live in other namespaces than the names a
    // statement uses.
    SqliteStatement q(db_, "SELECT o.\"OBJ#\", o.\"TYPE#\", o.\"SQLITE_NAME\", u.\"NAME\" FROM " + quoted(alias, "SYS.OBJ$") +
                          " o JOIN " + quoted(alias, "SYS.USER$") +
                          " u ON u.\"USER#\" = o.\"OWNER#\" WHERE u.\"NAME\" = ?1 AND o.\"NAME\" = ?2 "
                          "AND o.\"TYPE#\" NOT IN (1, 11, 12, 14, 23) ORDER BY o.\"TYPE#\" = 5");
    q.bind(1, owner).bind(2, name);
    if (!q.step()) return std::nullopt;
    auto type = static_cast<ObjectType>(q.integer(1));
    if (type == ObjectType::Synonym) {
        synonymId = q.integer(0);
        return std::nullopt;
    }
    ObjectInfo info;
    info.objectId = q.integer(0);
    info.type = type;
    info.owner = q.text(3);
    info.name = name;
    info.sqliteName = q.isNull(2) ? owner + "." + name : q.text(2);
    if (alias != "main") info.sqliteName = remoteView(db_, alias, info.sqliteName);
    loadColumns(alias, info);
    if (type == ObjectType::Type) {
        SqliteStatement t(db_, "SELECT \"TYPECODE\", \"ELEM_TYPE_OWNER\", \"ELEM_TYPE_NAME\" FROM " + quoted(alias, "SYS.TYPE$") +
                                  " WHERE \"OBJ#\" = ?1");
        t.bind(1, info.objectId);
        if (t.step()) {
            info.typeCode = t.text(0);
            if (!t.isNull(1) && !t.text(1).empty()) info.elementType = t.text(1) + "." + t.text(2);
        }
    }
    if (type == ObjectType::Table && alias == "main") {
        for (const BlockState& state : damagedBlocks(db_, info.objectId)) info.damagedBlocks.push_back(state.block);
        loadRowidKey(info);
        SqliteStatement t(db_, "SELECT \"OF_TYPE\" FROM \"SYS.TAB$\" WHERE \"OBJ#\" = ?1");
        t.bind(1, info.objectId);
        if (t.step()) info.rowType = t.text(0);
    }
    return info;
}

std::optional<ObjectInfo> CatalogLookup::followSynonym(const std::string& alias, std::int64_t synonymId,
                                                            const std::string& userForSynonyms, int depth) {
    SqliteStatement q(db_, "SELECT \"OWNER\", \"NAME\", \"NODE\" FROM " + quoted(alias, "SYS.SYN$") + " WHERE \"OBJ#\" = ?1");
    q.bind(1, synonymId);
    if (!q.step()) return std::nullopt;
    std::string owner = q.text(0), name = q.text(1), node = q.text(2);
    if (!node.empty() && alias == "main") return findRemote(owner, name, node);
    if (owner.empty()) owner = userForSynonyms;
    return resolve(alias, owner, name, owner, userForSynonyms, depth + 1);
}

std::optional<ObjectInfo> CatalogLookup::findRemote(const std::string& owner, const std::string& name,
                                                         const std::string& link) {
    // The user's own link first, then a public one; a link named X.WORLD answers to X too.
    SqliteStatement q(db_, "SELECT \"USERID\", \"PASSWORD\", \"HOST\", \"NAME\" FROM \"SYS.LINK$\" WHERE \"OWNER#\" IN (?1, 1) AND "
                      "(\"NAME\" = ?2 OR \"NAME\" LIKE ?2 || '.%') ORDER BY \"OWNER#\" = 1, length(\"NAME\")");
    q.bind(1, identity_.userId).bind(2, link);
    if (!q.step()) throw oraError(2019, "connection description for remote database not found");
    // Without CONNECT TO the link connects as the current user, whose password it passes on
    // unseen: only the account's existence is checked then.
    const bool fixedUser = !q.isNull(0) && !q.text(0).empty();
    std::string remoteUser = fixedUser ? q.text(0) : identity_.user;
    std::optional<std::string> password;
    if (fixedUser) password = q.isNull(1) ? std::string() : q.text(1);
    std::string host = q.text(2), linkName = q.text(3);
    if (!identity_.openLink) throw oraError(12154);
    std::string alias = identity_.openLink(host);
    std::int64_t remoteUserId = linkLogon(alias, remoteUser, password);
    auto object = resolve(alias, owner, name, remoteUser, remoteUser, 0);
    if (!object) return object;
    object->link = linkName;
    object->otherFile = alias != "main";
    object->linkUser = remoteUser;
    object->linkUserId = remoteUserId;
    object->linkAlias = alias;
    // The remote session has its user's default roles, whatever the local one has enabled.
    Privileges remote(db_, remoteUserId, false, true, alias);
    if (!visible(*object, Grantee{remoteUser, remoteUserId, false, remote})) return std::nullopt;
    return object;
}

std::int64_t CatalogLookup::linkLogon(const std::string& alias, const std::string& user,
                                      const std::optional<std::string>& password) {
    SqliteStatement q(db_, "SELECT \"USER#\", \"PASSWORD\" FROM " + quoted(alias, "SYS.USER$") +
                          " WHERE \"NAME\" = ?1 AND \"TYPE#\" = 1");
    q.bind(1, user);
    if (!q.step()) throw oraError(1017);
    const std::int64_t userId = q.integer(0);
    if (password) {
        // Passwords compare without regard to case, as at logon.
        auto upper = [](std::string s) {
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        if (q.isNull(1) || upper(q.text(1)) != upper(*password)) throw oraError(1017);
    }
    if (userId != kSysUserId) {
        Privileges remote(db_, userId, false, true, alias);
        if (!remote.hasSystemPrivilege("CREATE SESSION")) throw oraError(1045, user);
    }
    return userId;
}

void CatalogLookup::loadColumns(const std::string& alias, ObjectInfo& object) {
    SqliteStatement q(db_, "SELECT \"NAME\", \"TYPE_NAME\", \"LENGTH\", \"PRECISION#\", \"SCALE\", \"NULLABLE\", \"DEFAULT$\", \"IDENTITY$\", \"VIRTUAL$\" FROM " +
                          quoted(alias, "SYS.COL$") + " WHERE \"OBJ#\" = ?1 ORDER BY \"COL#\"");
    q.bind(1, object.objectId);
    while (q.step()) {
        ColumnInfo c;
        c.name = q.text(0);
        c.typeName = q.text(1);
        c.type = oraTypeFromName(c.typeName);
        c.length = static_cast<int>(q.integer(2));
        c.precision = static_cast<int>(q.integer(3));
        c.scale = static_cast<int>(q.integer(4));
        c.nullable = q.isNull(5) || q.integer(5) != 0;
        c.defaultText = q.text(6);
        c.identity = q.text(7);
        c.isVirtual = !q.isNull(8) && q.integer(8) != 0;
        object.columns.push_back(std::move(c));
    }
}

void CatalogLookup::loadRowidKey(ObjectInfo& table) {
    table.rowidKey = sqlite::rowidKeyColumn(db_, "main", table.sqliteName);
    if (table.rowidKey.empty()) return;
    SqliteStatement q(db_, "SELECT \"NAME\" FROM \"SYS.CON$\" WHERE \"OBJ#\" = ?1 AND \"TYPE\" = 'P'");
    q.bind(1, table.objectId);
    table.rowidKeyConstraint = table.owner + "." + (q.step() ? q.text(0) : table.rowidKey);
}

bool CatalogLookup::visible(const ObjectInfo& object, Grantee who) {
    Privileges& privileges = who.privileges;
    if (object.owner == who.user || who.sysdba || who.userId == kSysUserId) return true;
    if (object.owner == "SYS") {
        if (isPublicDictionaryName(object.name)) return true;
        if (privileges.hasObjectPrivilege(object.objectId)) return true;
        // The ANY privileges do not reach the dictionary; only this one does.
        return privileges.isDba() || privileges.hasSystemPrivilege("SELECT ANY DICTIONARY");
    }
    if (privileges.isDba() || privileges.hasObjectPrivilege(object.objectId)) return true;
    switch (object.type) {
    case ObjectType::Table:
    case ObjectType::View:
        return privileges.hasSystemPrivilege("SELECT ANY TABLE") || privileges.hasSystemPrivilege("READ ANY TABLE") ||
               privileges.hasSystemPrivilege("INSERT ANY TABLE") ||
               privileges.hasSystemPrivilege("UPDATE ANY TABLE") || privileges.hasSystemPrivilege("DELETE ANY TABLE");
    case ObjectType::Sequence: return privileges.hasSystemPrivilege("SELECT ANY SEQUENCE");
    case ObjectType::Procedure:
    case ObjectType::Function:
    case ObjectType::Package: return privileges.hasSystemPrivilege("EXECUTE ANY PROCEDURE");
    default: return false;
    }
}

bool CatalogLookup::mayAccess(const ObjectInfo& object, const std::string& privilege) {
    if (!object.link.empty()) {
        // What is reached through a link is the link's user's to read or change.
        Privileges remote(db_, object.linkUserId, false, true, object.linkAlias.empty() ? "main" : object.linkAlias);
        return mayAccess(object, privilege, Grantee{object.linkUser, object.linkUserId, false, remote});
    }
    return mayAccess(object, privilege, Grantee{identity_.user, identity_.userId, identity_.sysdba, privileges_});
}

bool CatalogLookup::mayAccess(const ObjectInfo& object, const std::string& asked, Grantee who) {
    Privileges& privileges = who.privileges;
    if (object.owner == who.user || who.sysdba || who.userId == kSysUserId) return true;
    // A query of a table or view takes SELECT or READ; locking its rows takes SELECT itself.
    const bool query = asked == "SELECT" && object.type != ObjectType::Sequence;
    const std::string privilege = asked == kLockRows ? "SELECT" : asked;
    if (privileges.hasObjectPrivilege(object.objectId, privilege)) return true;
    if (query && privileges.hasObjectPrivilege(object.objectId, "READ")) return true;
    if (object.owner == "SYS") {
        if (privilege == "SELECT" && isPublicDictionaryName(object.name)) return true;
        return privilege == "SELECT" && (privileges.isDba() || privileges.hasSystemPrivilege("SELECT ANY DICTIONARY"));
    }
    if (privileges.isDba()) return true;
    if (privilege == "EXECUTE") return privileges.hasSystemPrivilege("EXECUTE ANY PROCEDURE");
    if (object.type == ObjectType::Sequence) return privileges.hasSystemPrivilege("SELECT ANY SEQUENCE");
    return privileges.hasSystemPrivilege(privilege + " ANY TABLE") || (query && privileges.hasSystemPrivilege("READ ANY TABLE"));
}

std::string CatalogLookup::returnTypeOf(std::int64_t objectId, const std::string& member) {
    SqliteStatement q(db_, "SELECT \"TYPE_NAME\" FROM \"SYS.ARGUMENT$\" WHERE \"OBJ#\" = ?1 AND \"POSITION#\" = 0 "
                           "AND (?2 IS NULL OR \"PROCEDURE$\" = ?2) ORDER BY \"OVERLOAD#\" LIMIT 1");
    q.bind(1, objectId).bind(2, member);
    return q.step() ? q.text(0) : std::string();
}

std::optional<IndexInfo> CatalogLookup::findIndex(std::int64_t tableId, const std::string& name) {
    // An index without a name of its own in SQLite is called OWNER.NAME there, as every object.
    SqliteStatement q(db_, "SELECT o.\"OBJ#\", coalesce(o.\"SQLITE_NAME\", u.\"NAME\" || '.' || o.\"NAME\") "
                          "FROM \"SYS.IND$\" i JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = i.\"OBJ#\" "
                          "JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE i.\"BO#\" = ?1 AND o.\"NAME\" = ?2");
    q.bind(1, tableId).bind(2, name);
    if (!q.step()) return std::nullopt;
    IndexInfo index;
    index.sqliteName = q.text(1);
    SqliteStatement columns(db_, "SELECT \"NAME\" FROM \"SYS.ICOL$\" WHERE \"OBJ#\" = ?1 ORDER BY \"POS#\"");
    columns.bind(1, q.integer(0));
    while (columns.step()) index.columns.push_back(columns.text(0));
    return index;
}

bool CatalogLookup::hasTriggers(std::int64_t objectId) {
    SqliteStatement q(db_, "SELECT 1 FROM \"SYS.TRIGGER$\" WHERE \"BASEOBJECT\" = ?1 LIMIT 1");
    q.bind(1, objectId);
    return q.step();
}

TableRules CatalogLookup::tableRules(std::int64_t objectId) {
    TableRules rules;
    rules.hasTriggers = hasTriggers(objectId);
    {
        SqliteStatement q(db_, "SELECT 1 FROM \"SYS.OBJ$\" WHERE \"OBJ#\" = ?1 AND \"TYPE#\" = 2");
        q.bind(1, objectId);
        if (!q.step()) return rules;   // a view or a remote object: no keys are known
    }
    {
        SqliteStatement q(db_, "SELECT 1 FROM \"SYS.CON$\" r JOIN \"SYS.CON$\" p ON p.\"CON#\" = r.\"R_CON#\" "
                               "WHERE p.\"OBJ#\" = ?1 AND r.\"TYPE\" = 'R' AND r.\"STATUS\" = 'ENABLED' "
                               "AND r.\"DELETE_RULE\" IN ('CASCADE', 'SET NULL')");
        q.bind(1, objectId);
        rules.cascades = q.step();
    }
    SqliteStatement keys(db_, "SELECT c.\"CON#\", cc.\"NAME\" FROM \"SYS.CON$\" c JOIN \"SYS.CCOL$\" cc ON cc.\"CON#\" = c.\"CON#\" "
                              "WHERE c.\"OBJ#\" = ?1 AND c.\"TYPE\" IN ('P', 'U') AND c.\"STATUS\" = 'ENABLED' "
                              "UNION ALL SELECT -i.\"OBJ#\", ic.\"NAME\" FROM \"SYS.IND$\" i JOIN \"SYS.ICOL$\" ic "
                              "ON ic.\"OBJ#\" = i.\"OBJ#\" WHERE i.\"BO#\" = ?1 AND i.\"UNIQUENESS\" = 'UNIQUE' ORDER BY 1");
    keys.bind(1, objectId);
    std::optional<std::int64_t> current;
    while (keys.step()) {
        if (!current || *current != keys.integer(0)) {
            rules.keys.emplace_back();
            current = keys.integer(0);
        }
        rules.keys.back().push_back(keys.text(1));
    }
    return rules;
}

std::vector<TriggerName> enabledTriggersOn(sqlite3* db, std::int64_t tableId) {
    SqliteStatement q(db, "SELECT t.\"OBJ#\", u.\"NAME\", o.\"NAME\" FROM \"SYS.TRIGGER$\" t "
                          "JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = t.\"OBJ#\" JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" "
                          "WHERE t.\"BASEOBJECT\" = ?1 AND t.\"ENABLED\" = 1 ORDER BY t.\"OBJ#\"");
    q.bind(1, tableId);
    std::vector<TriggerName> triggers;
    while (q.step()) triggers.push_back({q.integer(0), q.text(1), q.text(2)});
    if (triggers.size() < 2) return triggers;
    // A trigger fires after those it FOLLOWS; otherwise oldest first. Oracle keeps the order only
    // among triggers of one timing point, and the server fires each point's triggers in this order.
    SqliteStatement d(db, "SELECT d.\"OBJ#\", d.\"P_TRGOWNER\", d.\"P_TRGNAME\" FROM \"SYS.TRIGGERDEP$\" d "
                          "JOIN \"SYS.TRIGGER$\" t ON t.\"OBJ#\" = d.\"OBJ#\" WHERE t.\"BASEOBJECT\" = ?1");
    d.bind(1, tableId);
    std::multimap<std::int64_t, std::pair<std::string, std::string>> after;
    while (d.step()) after.emplace(d.integer(0), std::make_pair(d.text(1), d.text(2)));
    if (after.empty()) return triggers;
    std::vector<TriggerName> ordered;
    std::vector<bool> placed(triggers.size(), false);
    auto waits = [&](const TriggerName& t) {
        auto [from, to] = after.equal_range(t.objectId);
        for (auto it = from; it != to; ++it)
            for (std::size_t j = 0; j < triggers.size(); ++j)
                if (!placed[j] && triggers[j].owner == it->second.first && triggers[j].name == it->second.second) return true;
        return false;
    };
    while (ordered.size() < triggers.size()) {
        std::size_t next = triggers.size();
        for (std::size_t i = 0; i < triggers.size() && next == triggers.size(); ++i)
            if (!placed[i] && !waits(triggers[i])) next = i;
        // A cycle cannot be made one CREATE at a time, but a replaced trigger may close one: the
        // oldest of the rest then goes first.
        if (next == triggers.size())
            for (std::size_t i = 0; i < triggers.size() && next == triggers.size(); ++i)
                if (!placed[i]) next = i;
        placed[next] = true;
        ordered.push_back(triggers[next]);
    }
    return ordered;
}

} // namespace engine::catalog
