// Dictionary rows of schema objects, users and constraints as DDL needs them.
#include "engine/ddl/DdlCatalog.h"

#include "engine/sqlite/SqliteStatement.h"

#include <algorithm>
#include <cstdio>

namespace engine::ddl {

using sqlite::SqliteStatement;

using catalog::ObjectType;

namespace {

const char* kObjectColumns =
    "SELECT o.\"OBJ#\", o.\"OWNER#\", u.\"NAME\", o.\"NAME\", o.\"TYPE#\", o.\"SQLITE_NAME\", o.\"STATUS\" "
    "FROM \"SYS.OBJ$\" o LEFT JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" ";

ObjectRow readObject(const SqliteStatement& s) {
    ObjectRow r;
    r.id = s.integer(0);
    r.ownerId = s.integer(1);
    r.owner = r.ownerId == catalog::kPublicUserId && s.isNull(2) ? "PUBLIC" : s.text(2);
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
    if (name == "PUBLIC") return UserRow{catalog::kPublicUserId, "PUBLIC", true};
    return std::nullopt;
}

std::optional<UserRow> DdlCatalog::userById(std::int64_t id) const {
    SqliteStatement s(db_, "SELECT \"USER#\", \"NAME\", \"TYPE#\" FROM \"SYS.USER$\" WHERE \"USER#\" = ?1");
    s.bind(1, id);
    if (s.step()) return UserRow{s.integer(0), s.text(1), s.integer(2) == 0};
    if (id == catalog::kPublicUserId) return UserRow{catalog::kPublicUserId, "PUBLIC", true};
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
                                   "SYS.SEQ$", "SYS.SYN$", "SYS.IND$", "SYS.ICOL$", "SYS.ERROR$"};
    for (const char* table : tables) sqlite::deleteRows(db_, table, "OBJ#", id);
    sqlite::deleteRows(db_, "SYS.DEPENDENCY$", "D_OBJ#", id);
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

} // namespace engine::ddl
