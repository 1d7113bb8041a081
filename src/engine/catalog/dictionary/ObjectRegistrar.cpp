// Records the engine's own objects in the catalog.
#include "engine/catalog/dictionary/ObjectRegistrar.h"

#include <algorithm>

namespace engine::catalog {

using sqlite::OnFailure;
using sqlite::SqliteStatement;

namespace {

std::int64_t firstFreeObjectId(sqlite3* db) {
    SqliteStatement maxId(db, R"(SELECT MAX("OBJ#") FROM "SYS.OBJ$")", OnFailure::InternalError);
    SqliteStatement next(db, R"(SELECT CAST("VALUE$" AS INTEGER) FROM "SYS.PROPS$" WHERE "NAME" = 'NEXT_OBJ#')", OnFailure::InternalError);
    return std::max(maxId.queryInteger(99) + 1, next.queryInteger(0));
}

double julianNow(sqlite3* db) {
    SqliteStatement now(db, "SELECT CAST(julianday('now') * 86400 AS INTEGER)", OnFailure::InternalError);
    return static_cast<double>(now.queryInteger(0)) / 86400.0;
}

} // namespace

ObjectRegistrar::ObjectRegistrar(sqlite3* db)
    : db_(db),
      now_(julianNow(db)),
      nextObjectId_(firstFreeObjectId(db)),
      insertObject_(db, R"(INSERT INTO "SYS.OBJ$" ("OBJ#", "OWNER#", "NAME", "TYPE#", "CTIME", "MTIME", "STIME", "STATUS", "SQLITE_NAME")
                           VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?5, 1, ?6))", OnFailure::InternalError),
      insertColumn_(db, R"(INSERT INTO "SYS.COL$" ("OBJ#", "COL#", "NAME", "TYPE_NAME", "LENGTH", "PRECISION#", "SCALE", "NULLABLE")
                           VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))", OnFailure::InternalError),
      insertTable_(db, R"(INSERT INTO "SYS.TAB$" ("OBJ#", "TABLESPACE") VALUES (?1, ?2))", OnFailure::InternalError),
      insertSynonym_(db, R"(INSERT INTO "SYS.SYN$" ("OBJ#", "OWNER", "NAME") VALUES (?1, ?2, ?3))", OnFailure::InternalError),
      insertGrant_(db, R"(INSERT INTO "SYS.OBJAUTH$" ("OBJ#", "GRANTOR#", "GRANTEE#", "PRIVILEGE") VALUES (?1, 0, 1, ?2))", OnFailure::InternalError) {}

std::int64_t ObjectRegistrar::addObject(int ownerId, const std::string& name, ObjectType type,
                                        const std::string& sqliteName) {
    const std::int64_t id = nextObjectId_++;
    insertObject_.bind(1, id).bind(2, static_cast<std::int64_t>(ownerId)).bind(3, name)
        .bind(4, static_cast<std::int64_t>(type)).bind(5, now_).bind(6, sqliteName);
    insertObject_.execute();
    return id;
}

void ObjectRegistrar::addColumns(std::int64_t objectId, const std::vector<ColumnDeclaration>& columns) {
    std::int64_t position = 0;
    for (const auto& column : columns) {
        insertColumn_.bind(1, objectId).bind(2, ++position).bind(3, column.name).bind(4, column.typeName)
            .bind(5, static_cast<std::int64_t>(column.length));
        if (column.precision > 0) {
            insertColumn_.bind(6, static_cast<std::int64_t>(column.precision))
                .bind(7, static_cast<std::int64_t>(column.scale));
        } else {
            insertColumn_.bindNull(6).bindNull(7);
        }
        insertColumn_.bind(8, static_cast<std::int64_t>(column.nullable ? 1 : 0));
        insertColumn_.execute();
    }
}

void ObjectRegistrar::addTable(std::int64_t objectId, const std::string& tablespace) {
    insertTable_.bind(1, objectId).bind(2, tablespace);
    insertTable_.execute();
}

void ObjectRegistrar::addPublicSynonym(const std::string& name, const std::string& targetOwner,
                                       const std::string& targetName) {
    const std::int64_t id = addObject(kPublicUserId, name, ObjectType::Synonym, {});
    insertSynonym_.bind(1, id).bind(2, targetOwner).bind(3, targetName);
    insertSynonym_.execute();
}

void ObjectRegistrar::grantToPublic(std::int64_t objectId, const std::string& privilege) {
    insertGrant_.bind(1, objectId).bind(2, privilege);
    insertGrant_.execute();
}

std::optional<std::int64_t> ObjectRegistrar::findObject(int ownerId, const std::string& name, ObjectType type) {
    SqliteStatement find(db_, R"(SELECT "OBJ#" FROM "SYS.OBJ$" WHERE "OWNER#" = ?1 AND "NAME" = ?2 AND "TYPE#" = ?3)",
                         OnFailure::InternalError);
    find.bind(1, static_cast<std::int64_t>(ownerId)).bind(2, name).bind(3, static_cast<std::int64_t>(type));
    if (!find.step()) return std::nullopt;
    return find.integer(0);
}

void ObjectRegistrar::replaceColumns(std::int64_t objectId, const std::vector<ColumnDeclaration>& columns) {
    sqlite::deleteRows(db_, "SYS.COL$", "OBJ#", objectId);
    addColumns(objectId, columns);
}

void ObjectRegistrar::recordNextObjectNumber() {
    SqliteStatement store(db_, R"(INSERT OR REPLACE INTO "SYS.PROPS$" ("NAME", "VALUE$") VALUES ('NEXT_OBJ#', ?1))");
    store.bind(1, std::to_string(nextObjectId_));
    store.execute();
}

} // namespace engine::catalog
