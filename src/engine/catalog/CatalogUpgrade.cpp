// Brings the catalog of a database file made by an earlier version up to the one this version builds.
#include "engine/catalog/CatalogUpgrade.h"

#include "engine/catalog/CatalogSchema.h"
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine::catalog {

namespace {

using sqlite::OnFailure;
using sqlite::SqliteStatement;

struct SchemaObject {
    std::string type;   // table or index
    std::string name;
    std::string sql;
};

struct Column {
    std::string name;
    std::string type;
    std::string defaultValue;   // as SQLite keeps it; empty: none
};

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::vector<SchemaObject> objects(sqlite3* db) {
    std::vector<SchemaObject> found;
    SqliteStatement q(db, "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL "
                          "ORDER BY type DESC, rowid",
                      OnFailure::InternalError);
    while (q.step()) found.push_back({q.text(0), q.text(1), q.text(2)});
    return found;
}

std::vector<Column> columns(sqlite3* db, const std::string& table) {
    std::vector<Column> found;
    SqliteStatement q(db, "SELECT name, type, dflt_value FROM pragma_table_info(?1)", OnFailure::InternalError);
    q.bind(1, table);
    while (q.step()) found.push_back({q.text(0), q.text(1), q.text(2)});
    return found;
}

} // namespace

ScratchDatabase currentCatalog() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ScratchDatabase db(raw, &sqlite3_close_v2);
    sqlite::execSql(db.get(), kCatalogSchemaSql);
    return db;
}

void upgradeCatalog(sqlite3* db) {
    const auto current = currentCatalog();
    std::set<std::string> present;
    for (const auto& object : objects(db)) present.insert(object.name);
    std::vector<std::string> changes;
    for (const auto& object : objects(current.get())) {
        if (!present.count(object.name)) {
            changes.push_back(object.sql);
            continue;
        }
        if (object.type != "table") continue;
        std::set<std::string> has;
        for (const auto& column : columns(db, object.name)) has.insert(column.name);
        for (const auto& column : columns(current.get(), object.name)) {
            if (has.count(column.name)) continue;
            std::string add = "ALTER TABLE " + quoted(object.name) + " ADD COLUMN " + quoted(column.name) + ' ' + column.type;
            if (!column.defaultValue.empty()) add += " DEFAULT " + column.defaultValue;
            changes.push_back(add);
        }
    }
    if (changes.empty()) return;
    sqlite::execSql(db, "SAVEPOINT upgrade_catalog");
    try {
        for (const auto& change : changes) sqlite::execSql(db, change);
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO upgrade_catalog; RELEASE upgrade_catalog", nullptr, nullptr, nullptr);
        throw;
    }
    sqlite::execSql(db, "RELEASE upgrade_catalog");
}

} // namespace engine::catalog
