// Dictionary rows of schema objects, users and constraints as DDL needs them.
#include "engine/catalog/DdlCatalog.h"

#include "engine/sqlite/SqliteQuote.h"
#include "engine/sqlite/SqliteStatement.h"

#include <algorithm>
#include <cstdio>

namespace engine::catalog {

using sqlite::SqliteStatement;

namespace {

const char* kObjectColumns =
    "SELECT o.\"OBJ#\", o.\"OWNER#\", u.\"NAME\", o.\"NAME\", o.\"TYPE#\", o.\"SQLITE_NAME\", o.\"STATUS\" "
    "FROM \"SYS.OBJ$\" o LEFT JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" ";

ObjectRow readObject(const SqliteStatement& s) {
    ObjectRow r;
    r.id = s.integer(0);
    r.ownerId = s.integer(1);
    r.owner = r.ownerId == kPublicUserId && s.isNull(2) ? "PUBLIC" : s.text(2);
    r.name = s.text(3);
    r.type = static_cast<ObjectType>(s.integer(4));
    r.sqliteName = s.text(5);
    r.status = static_cast<int>(s.integer(6));
    return r;
}

} // namespace

std::optional<UserRow> DdlCatalog::findUser(const std::string& name) const {
    SqliteStatement s(db_, "SELECT \"USER#\", \"NAME\", \"TYPE#\" FROM \"SYS.USER$\" WHERE \"NAME\" = ?1");
    s.bind(1, name);
    if (s.step()) return UserRow{s.integer(0), s.text(1), s.integer(2) == 0};
    if (name == "PUBLIC") return UserRow{kPublicUserId, "PUBLIC", true};
    return std::nullopt;
}

std::optional<UserRow> DdlCatalog::userById(std::int64_t id) const {
    SqliteStatement s(db_, "SELECT \"USER#\", \"NAME\", \"TYPE#\" FROM \"SYS.USER$\" WHERE \"USER#\" = ?1");
    s.bind(1, id);
    if (s.step()) return UserRow{s.integer(0), s.text(1), s.integer(2) == 0};
    if (id == kPublicUserId) return UserRow{kPublicUserId, "PUBLIC", true};
    return std::nullopt;
}

std::optional<ObjectRow> DdlCatalog::findObject(std::int64_t ownerId, const std::string& name,
                                                std::initializer_list<ObjectType> types) const {
    std::string sql = std::string(kObjectColumns) + "WHERE o.\"OWNER#\" = ?1 AND o.\"NAME\" = ?2 AND o.\"TYPE#\" IN (";
    bool first = true;
    for (ObjectType t : types) {
        sql += (first ? "" : ",") + std::to_string(static_cast<int>(t));
        first = false;
    }
    sql += ") ORDER BY o.\"TYPE#\"";
    SqliteStatement s(db_, sql);
    s.bind(1, ownerId).bind(2, name);
    if (s.step()) return readObject(s);
    return std::nullopt;
}

std::optional<ObjectRow> DdlCatalog::findInTableNamespace(std::int64_t ownerId, const std::string& name) const {
    SqliteStatement s(db_, std::string(kObjectColumns) +
                               "WHERE o.\"OWNER#\" = ?1 AND o.\"NAME\" = ?2 AND o.\"TYPE#\" NOT IN (1, 11, 12, 23) "
                               "ORDER BY o.\"TYPE#\"");
    s.bind(1, ownerId).bind(2, name);
    if (s.step()) return readObject(s);
    return std::nullopt;
}

std::optional<ObjectRow> DdlCatalog::objectById(std::int64_t id) const {
    SqliteStatement s(db_, std::string(kObjectColumns) + "WHERE o.\"OBJ#\" = ?1");
    s.bind(1, id);
    if (s.step()) return readObject(s);
    return std::nullopt;
}

std::vector<ObjectRow> DdlCatalog::objectsOwnedBy(std::int64_t ownerId) const {
    SqliteStatement s(db_, std::string(kObjectColumns) + "WHERE o.\"OWNER#\" = ?1 ORDER BY o.\"OBJ#\"");
    s.bind(1, ownerId);
    std::vector<ObjectRow> rows;
    while (s.step()) rows.push_back(readObject(s));
    return rows;
}

std::int64_t DdlCatalog::createObject(std::int64_t ownerId, const std::string& name, ObjectType type,
                                      double now, const std::string& sqliteName) {
    std::int64_t id = 1;
    {
        SqliteStatement s(db_, "SELECT coalesce(max(\"OBJ#\"), 0) + 1 FROM \"SYS.OBJ$\"");
        if (s.step()) id = s.integer(0);
    }
    {
        SqliteStatement s(db_, "SELECT \"VALUE$\" FROM \"SYS.PROPS$\" WHERE \"NAME\" = 'NEXT_OBJ#'");
        if (s.step() && !s.isNull(0)) id = std::max(id, static_cast<std::int64_t>(std::stoll(s.text(0))));
    }
    SqliteStatement insert(db_,
                           "INSERT INTO \"SYS.OBJ$\" (\"OBJ#\", \"OWNER#\", \"NAME\", \"TYPE#\", \"CTIME\", \"MTIME\", "
                           "\"STIME\", \"STATUS\", \"SQLITE_NAME\") VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?5, 1, ?6)");
    insert.bind(1, id).bind(2, ownerId).bind(3, name).bind(4, static_cast<std::int64_t>(type)).bind(5, now).bind(6, sqliteName);
    insert.run();
    SqliteStatement next(db_, "INSERT OR REPLACE INTO \"SYS.PROPS$\" (\"NAME\", \"VALUE$\") VALUES ('NEXT_OBJ#', ?1)");
    next.bind(1, std::to_string(id + 1));
    next.run();
    return id;
}

void DdlCatalog::touchObject(std::int64_t id, double now) {
    SqliteStatement s(db_, "UPDATE \"SYS.OBJ$\" SET \"MTIME\" = ?2 WHERE \"OBJ#\" = ?1");
    s.bind(1, id).bind(2, now);
    s.run();
}

void DdlCatalog::renameObject(std::int64_t id, const std::string& name, const std::string& sqliteName, double now) {
    SqliteStatement s(db_, "UPDATE \"SYS.OBJ$\" SET \"NAME\" = ?2, \"SQLITE_NAME\" = ?3, \"MTIME\" = ?4 WHERE \"OBJ#\" = ?1");
    s.bind(1, id).bind(2, name).bind(3, sqliteName).bind(4, now);
    s.run();
}

void DdlCatalog::deleteObject(std::int64_t id) {
    static const char* tables[] = {"SYS.OBJ$", "SYS.COL$", "SYS.COM$", "SYS.OBJAUTH$", "SYS.TAB$", "SYS.VIEW$",
                                   "SYS.SEQ$", "SYS.SYN$", "SYS.IND$", "SYS.ICOL$", "SYS.ERROR$", "SYS.NTAB$"};
    for (const char* table : tables) sqlite::deleteRows(db_, table, "OBJ#", id);
    sqlite::deleteRows(db_, "SYS.DEPENDENCY$", "D_OBJ#", id);
}

std::string DdlCatalog::defaultTablespace(std::int64_t userId) const {
    SqliteStatement s(db_, "SELECT \"DEFAULT_TABLESPACE\" FROM \"SYS.USER$\" WHERE \"USER#\" = ?1");
    s.bind(1, userId);
    return s.step() ? s.text(0) : std::string();
}

void DdlCatalog::addTable(std::int64_t id, const std::string& tablespace) {
    SqliteStatement s(db_, "INSERT INTO \"SYS.TAB$\" (\"OBJ#\", \"TABLESPACE\") VALUES (?1, ?2)");
    s.bind(1, id).bind(2, tablespace);
    s.run();
}

bool DdlCatalog::tableMarkedCorrupt(std::int64_t tableId) const {
    SqliteStatement s(db_, "SELECT 1 FROM \"SYS.TAB$\" WHERE \"OBJ#\" = ?1 AND \"CORRUPT_FROM\" IS NOT NULL");
    s.bind(1, tableId);
    return s.step();
}

bool DdlCatalog::keepsStatistics() const {
    SqliteStatement s(db_, "SELECT COUNT(*) FROM pragma_table_info('SYS.TAB$') WHERE name = 'ROWCNT'");
    return s.step() && s.integer(0) > 0;
}

void DdlCatalog::recordTableStatistics(std::int64_t tableId, const std::string& sqliteName, double now) {
    if (!keepsStatistics()) return;
    SqliteStatement s(db_, "UPDATE \"SYS.TAB$\" SET \"ROWCNT\" = (SELECT COUNT(*) FROM " + sqlite::quoteIdentifier(sqliteName) +
                               "), \"ANALYZETIME\" = ?2 WHERE \"OBJ#\" = ?1");
    s.bind(1, tableId).bind(2, now);
    s.run();
}

void DdlCatalog::deleteTableStatistics(std::int64_t tableId) {
    if (!keepsStatistics()) return;
    SqliteStatement s(db_, "UPDATE \"SYS.TAB$\" SET \"ROWCNT\" = NULL, \"ANALYZETIME\" = NULL WHERE \"OBJ#\" = ?1");
    s.bind(1, tableId);
    s.run();
}

void DdlCatalog::addColumn(std::int64_t tableId, int position, const ColumnRow& c) {
    SqliteStatement s(db_, "INSERT INTO \"SYS.COL$\" (\"OBJ#\", \"COL#\", \"NAME\", \"TYPE_NAME\", \"LENGTH\", "
                           "\"PRECISION#\", \"SCALE\", \"NULLABLE\", \"DEFAULT$\", \"IDENTITY$\", \"VIRTUAL$\") "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    s.bind(1, tableId).bind(2, static_cast<std::int64_t>(position)).bind(3, c.name).bind(4, c.typeName);
    s.bind(5, c.length);
    if (c.precision) s.bind(6, static_cast<std::int64_t>(*c.precision));
    if (c.scale) s.bind(7, static_cast<std::int64_t>(*c.scale));
    s.bind(8, static_cast<std::int64_t>(c.nullable ? 1 : 0)).bind(9, c.defaultText);
    if (!c.identity.empty()) s.bind(10, c.identity);
    if (c.isVirtual) s.bind(11, std::int64_t{1});
    s.run();
}

void DdlCatalog::deleteColumns(std::int64_t tableId) {
    sqlite::deleteRows(db_, "SYS.COL$", "OBJ#", tableId);
}

void DdlCatalog::renameColumn(std::int64_t tableId, const std::string& from, const std::string& to) {
    for (const char* sql : {"UPDATE \"SYS.COL$\" SET \"NAME\" = ?3 WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2",
                            "UPDATE \"SYS.CCOL$\" SET \"NAME\" = ?3 WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2",
                            "UPDATE \"SYS.ICOL$\" SET \"NAME\" = ?3 WHERE \"BO#\" = ?1 AND \"NAME\" = ?2"}) {
        SqliteStatement s(db_, sql);
        s.bind(1, tableId).bind(2, from).bind(3, to);
        s.run();
    }
}

std::optional<std::int64_t> DdlCatalog::columnNumber(std::int64_t objectId, const std::string& column) const {
    SqliteStatement s(db_, "SELECT \"COL#\" FROM \"SYS.COL$\" WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2");
    s.bind(1, objectId).bind(2, column);
    if (s.step()) return s.integer(0);
    return std::nullopt;
}

void DdlCatalog::setComment(std::int64_t objectId, std::optional<std::int64_t> columnNumber, const std::string& text) {
    SqliteStatement del(db_, "DELETE FROM \"SYS.COM$\" WHERE \"OBJ#\" = ?1 AND \"COL#\" IS ?2");
    del.bind(1, objectId).bind(2, columnNumber);
    del.run();
    SqliteStatement ins(db_, "INSERT INTO \"SYS.COM$\" (\"OBJ#\", \"COL#\", \"COMMENT$\") VALUES (?1, ?2, ?3)");
    ins.bind(1, objectId).bind(2, columnNumber).bind(3, text);
    ins.run();
}

std::vector<std::int64_t> DdlCatalog::triggersOn(std::int64_t tableId) const {
    SqliteStatement s(db_, "SELECT \"OBJ#\" FROM \"SYS.TRIGGER$\" WHERE \"BASEOBJECT\" = ?1");
    s.bind(1, tableId);
    std::vector<std::int64_t> ids;
    while (s.step()) ids.push_back(s.integer(0));
    return ids;
}

void DdlCatalog::setTriggersEnabled(std::int64_t tableId, bool enabled) {
    SqliteStatement s(db_, "UPDATE \"SYS.TRIGGER$\" SET \"ENABLED\" = ?2 WHERE \"BASEOBJECT\" = ?1");
    s.bind(1, tableId).bind(2, static_cast<std::int64_t>(enabled ? 1 : 0)).run();
}

void DdlCatalog::deleteTrigger(std::int64_t triggerId) {
    for (const char* table : {"SYS.TRIGGER$", "SYS.TRIGGERDEP$", "SYS.SOURCE$", "SYS.ERROR$"})
        sqlite::deleteRows(db_, table, "OBJ#", triggerId);
    deleteObject(triggerId);
}

void DdlCatalog::storeViewError(std::int64_t id, const std::string* text, int messageNumber) {
    sqlite::deleteRows(db_, "SYS.ERROR$", "OBJ#", id);
    if (!text) return;
    SqliteStatement s(db_, "INSERT INTO \"SYS.ERROR$\" (\"OBJ#\", \"SEQUENCE#\", \"LINE\", \"POSITION#\", \"TEXTLENGTH\", "
                           "\"TEXT\", \"PROPERTY\", \"MESSAGE_NUMBER\") VALUES (?1, 1, 0, 0, ?2, ?3, 0, ?4)");
    s.bind(1, id).bind(2, static_cast<std::int64_t>(text->size())).bind(3, *text)
        .bind(4, static_cast<std::int64_t>(messageNumber));
    s.run();
}

void DdlCatalog::addSynonym(std::int64_t id, const std::string& targetOwner, const std::string& targetName,
                            const std::string& link) {
    SqliteStatement s(db_, "INSERT INTO \"SYS.SYN$\" (\"OBJ#\", \"OWNER\", \"NAME\", \"NODE\") VALUES (?1, ?2, ?3, ?4)");
    s.bind(1, id).bind(2, targetOwner).bind(3, targetName).bind(4, link);
    s.run();
}

bool DdlCatalog::setRollbackSegmentStatus(const std::string& name, const std::string& status) {
    SqliteStatement s(db_, "UPDATE \"SYS.ROLLSEG$\" SET \"STATUS\" = ?2 WHERE \"NAME\" = ?1");
    s.bind(1, name).bind(2, status);
    s.run();
    return sqlite::changedRows(db_) > 0;
}

bool DdlCatalog::linkExists(std::int64_t ownerId, const std::string& name) const {
    SqliteStatement s(db_, "SELECT 1 FROM \"SYS.LINK$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2");
    s.bind(1, ownerId).bind(2, name);
    return s.step();
}

void DdlCatalog::addLink(std::int64_t ownerId, const std::string& name, const std::string& user,
                         const std::string& password, const std::string& host, double now) {
    SqliteStatement s(db_, "INSERT INTO \"SYS.LINK$\" (\"OWNER#\", \"NAME\", \"USERID\", \"PASSWORD\", \"HOST\", \"CTIME\") "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.bind(1, ownerId).bind(2, name).bind(3, user).bind(4, password).bind(5, host).bind(6, now);
    s.run();
}

bool DdlCatalog::deleteLink(std::int64_t ownerId, const std::string& name) {
    SqliteStatement s(db_, "DELETE FROM \"SYS.LINK$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2");
    s.bind(1, ownerId).bind(2, name);
    s.run();
    return sqlite::changedRows(db_) > 0;
}

void DdlCatalog::addIndex(std::int64_t id, std::int64_t tableId, bool unique, const std::string& tablespace) {
    SqliteStatement s(db_, "INSERT INTO \"SYS.IND$\" (\"OBJ#\", \"BO#\", \"UNIQUENESS\", \"TABLESPACE\") "
                           "VALUES (?1, ?2, ?3, ?4)");
    s.bind(1, id).bind(2, tableId).bind(3, unique ? "UNIQUE" : "NONUNIQUE").bind(4, tablespace);
    s.run();
}

void DdlCatalog::addIndexColumn(std::int64_t id, std::int64_t tableId, const std::string& column, int position,
                                bool descending) {
    SqliteStatement s(db_, "INSERT INTO \"SYS.ICOL$\" (\"OBJ#\", \"BO#\", \"NAME\", \"POS#\", \"DESCEND\") "
                           "VALUES (?1, ?2, ?3, ?4, ?5)");
    s.bind(1, id).bind(2, tableId).bind(3, column).bind(4, static_cast<std::int64_t>(position));
    s.bind(5, descending ? "DESC" : "ASC");
    s.run();
}

std::optional<std::int64_t> DdlCatalog::indexedTable(std::int64_t indexId) const {
    SqliteStatement s(db_, "SELECT \"BO#\" FROM \"SYS.IND$\" WHERE \"OBJ#\" = ?1");
    s.bind(1, indexId);
    if (s.step()) return s.integer(0);
    return std::nullopt;
}

bool DdlCatalog::indexEnforcesConstraint(std::int64_t indexId) const {
    SqliteStatement s(db_, "SELECT 1 FROM \"SYS.CON$\" WHERE \"INDEX_OBJ#\" = ?1");
    s.bind(1, indexId);
    return s.step();
}

std::vector<ObjectRow> DdlCatalog::indexesOn(std::int64_t tableId) const {
    SqliteStatement s(db_, std::string(kObjectColumns) +
                               "JOIN \"SYS.IND$\" i ON i.\"OBJ#\" = o.\"OBJ#\" WHERE i.\"BO#\" = ?1 ORDER BY o.\"OBJ#\"");
    s.bind(1, tableId);
    std::vector<ObjectRow> rows;
    while (s.step()) rows.push_back(readObject(s));
    return rows;
}

std::vector<std::int64_t> DdlCatalog::foreignKeyNeighbours(std::int64_t tableId) const {
    std::vector<std::int64_t> ids{tableId};
    SqliteStatement s(db_,
                      "SELECT p.\"OBJ#\" FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" p ON p.\"CON#\" = c.\"R_CON#\" "
                      "WHERE c.\"TYPE\" = 'R' AND c.\"OBJ#\" = ?1 "
                      "UNION SELECT c.\"OBJ#\" FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" p ON p.\"CON#\" = c.\"R_CON#\" "
                      "WHERE c.\"TYPE\" = 'R' AND p.\"OBJ#\" = ?1");
    s.bind(1, tableId);
    while (s.step())
        if (s.integer(0) != tableId) ids.push_back(s.integer(0));
    return ids;
}

void DdlCatalog::renameConstraint(std::int64_t constraintId, const std::string& name) {
    SqliteStatement s(db_, "UPDATE \"SYS.CON$\" SET \"NAME\" = ?2, \"GENERATED\" = 'USER NAME' WHERE \"CON#\" = ?1");
    s.bind(1, constraintId).bind(2, name);
    s.run();
}

void DdlCatalog::setCheckCondition(std::int64_t constraintId, const std::string& condition) {
    SqliteStatement s(db_, "UPDATE \"SYS.CON$\" SET \"SEARCH_CONDITION\" = ?2 WHERE \"CON#\" = ?1");
    s.bind(1, constraintId).bind(2, condition);
    s.run();
}

void DdlCatalog::deleteConstraint(std::int64_t constraintId) {
    for (const char* table : {"SYS.CCOL$", "SYS.CON$"}) sqlite::deleteRows(db_, table, "CON#", constraintId);
}

std::int64_t DdlCatalog::nextConstraintId() const {
    SqliteStatement s(db_, "SELECT coalesce(max(\"CON#\"), 0) + 1 FROM \"SYS.CON$\"");
    s.step();
    return s.integer(0);
}

bool DdlCatalog::constraintNameUsed(std::int64_t ownerId, const std::string& name) const {
    SqliteStatement s(db_, "SELECT 1 FROM \"SYS.CON$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2");
    s.bind(1, ownerId).bind(2, name);
    return s.step();
}

std::string DdlCatalog::generatedConstraintName(std::int64_t constraintId) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "SYS_C%07lld", static_cast<long long>(constraintId));
    return buf;
}

} // namespace engine::catalog
