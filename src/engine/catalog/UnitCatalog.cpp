// Dictionary rows of stored units, written in plain SQLite under the statement lock.
#include "engine/catalog/UnitCatalog.h"
#include "engine/catalog/UnitSettings.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

namespace {

void deleteRows(sqlite3* db, const char* table, const char* column, std::int64_t id) {
    SqliteStatement s(db, std::string("DELETE FROM \"") + table + "\" WHERE \"" + column + "\" = ?1");
    s.bind(1, id).run();
}

// Lines as the lexer counts them (LF, CR LF or a lone CR), each kept with its line end.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        line += text[i];
        bool end = text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        if (end) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

} // namespace

std::optional<std::int64_t> UnitCatalog::userId(const std::string& name) const {
    SqliteStatement q(db_, "SELECT \"USER#\" FROM \"SYS.USER$\" WHERE \"NAME\" = ?1 AND \"TYPE#\" = 1");
    q.bind(1, name);
    if (q.step()) return q.integer(0);
    return std::nullopt;
}

std::optional<UnitRow> UnitCatalog::find(const std::string& owner, const std::string& name,
                                         ObjectType type) const {
    SqliteStatement q(db_, "SELECT o.\"OBJ#\", o.\"STATUS\" FROM \"SYS.OBJ$\" o "
                      "JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" "
                      "WHERE u.\"NAME\" = ?1 AND o.\"NAME\" = ?2 AND o.\"TYPE#\" = ?3");
    q.bind(1, owner).bind(2, name).bind(3, static_cast<std::int64_t>(type));
    if (!q.step()) return std::nullopt;
    UnitRow row;
    row.id = q.integer(0);
    row.owner = owner;
    row.name = name;
    row.type = type;
    row.status = static_cast<int>(q.integer(1));
    return row;
}

bool UnitCatalog::nameTaken(std::int64_t ownerId, const std::string& name, ObjectType type) const {
    // Package bodies and triggers have namespaces of their own; the rest share the tables'.
    std::string types;
    if (type == ObjectType::PackageBody) types = "11";
    else if (type == ObjectType::Trigger) types = "12";
    else if (type == ObjectType::TypeBody) types = "14";
    else types = "2, 4, 5, 6, 7, 8, 9, 13";
    SqliteStatement q(db_, "SELECT 1 FROM \"SYS.OBJ$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2 AND \"TYPE#\" IN (" + types + ")");
    q.bind(1, ownerId).bind(2, name);
    return q.step();
}

std::string UnitCatalog::source(std::int64_t id) const {
    SqliteStatement q(db_, "SELECT \"SOURCE\" FROM \"SYS.SOURCE$\" WHERE \"OBJ#\" = ?1 ORDER BY \"LINE\"");
    q.bind(1, id);
    std::string text;
    while (q.step()) text += q.text(0);
    return text;
}

void UnitCatalog::storeSource(std::int64_t id, const std::string& text) {
    deleteRows(db_, "SYS.SOURCE$", "OBJ#", id);
    SqliteStatement insert(db_, "INSERT INTO \"SYS.SOURCE$\" (\"OBJ#\", \"LINE\", \"SOURCE\") VALUES (?1, ?2, ?3)");
    std::int64_t line = 0;
    for (const auto& l : splitLines(text)) {
        insert.reset();
        insert.bind(1, id).bind(2, ++line).bind(3, l).run();
    }
}

void UnitCatalog::storeOutcome(std::int64_t id, const UnitOutcome& outcome) {
    deleteRows(db_, "SYS.ERROR$", "OBJ#", id);
    deleteRows(db_, "SYS.ARGUMENT$", "OBJ#", id);
    SqliteStatement error(db_, "INSERT INTO \"SYS.ERROR$\" (\"OBJ#\", \"SEQUENCE#\", \"LINE\", \"POSITION#\", \"TEXTLENGTH\", "
                          "\"TEXT\", \"PROPERTY\", \"MESSAGE_NUMBER\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7)");
    std::int64_t sequence = 0;
    for (const auto& e : outcome.errors) {
        error.reset();
        error.bind(1, id).bind(2, ++sequence).bind(3, static_cast<std::int64_t>(e.line))
            .bind(4, static_cast<std::int64_t>(e.column)).bind(5, static_cast<std::int64_t>(e.text.size()))
            .bind(6, e.text).bind(7, static_cast<std::int64_t>(e.messageNumber)).run();
    }
    std::set<std::int64_t> uses = outcome.uses;
    uses.erase(id);
    // A unit that does not compile keeps what it used before, so that it is still told of changes.
    if (outcome.compiled || !uses.empty()) {
        if (outcome.compiled) deleteRows(db_, "SYS.DEPENDENCY$", "D_OBJ#", id);
        SqliteStatement dep(db_, "INSERT OR IGNORE INTO \"SYS.DEPENDENCY$\" (\"D_OBJ#\", \"P_OBJ#\") VALUES (?1, ?2)");
        for (std::int64_t used : uses) {
            dep.reset();
            dep.bind(1, id).bind(2, used).run();
        }
    }
    if (outcome.compiled) {
        SqliteStatement argument(db_, "INSERT INTO \"SYS.ARGUMENT$\" (\"OBJ#\", \"PROCEDURE$\", \"OVERLOAD#\", "
                                      "\"POSITION#\", \"SEQUENCE#\", \"ARGUMENT\", \"TYPE_NAME\", \"IN_OUT\", \"DEFAULT$\") "
                                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        for (const auto& a : outcome.arguments) {
            argument.reset();
            argument.bind(1, id).bind(2, a.member).bind(3, static_cast<std::int64_t>(a.overload)).bind(4, a.position)
                .bind(5, a.sequence).bind(6, a.name).bind(7, a.type).bind(8, static_cast<std::int64_t>(a.mode))
                .bind(9, a.defaultText)
                .run();
        }
    }
    SqliteStatement status(db_, "UPDATE \"SYS.OBJ$\" SET \"STATUS\" = ?2 WHERE \"OBJ#\" = ?1");
    status.bind(1, id).bind(2, static_cast<std::int64_t>(outcome.compiled ? kStatusValid : kStatusInvalid)).run();
}

void UnitCatalog::touch(std::int64_t id, double now, bool headerChanged) {
    SqliteStatement s(db_, headerChanged ? "UPDATE \"SYS.OBJ$\" SET \"MTIME\" = ?2, \"STIME\" = ?2 WHERE \"OBJ#\" = ?1"
                                  : "UPDATE \"SYS.OBJ$\" SET \"MTIME\" = ?2 WHERE \"OBJ#\" = ?1");
    s.bind(1, id).bind(2, Value::real(now)).run();
}

void UnitCatalog::invalidateDependants(std::int64_t id) {
    SqliteStatement q(db_, "WITH RECURSIVE dep(id) AS (SELECT \"D_OBJ#\" FROM \"SYS.DEPENDENCY$\" WHERE \"P_OBJ#\" = ?1 "
                      "UNION SELECT d.\"D_OBJ#\" FROM \"SYS.DEPENDENCY$\" d JOIN dep ON d.\"P_OBJ#\" = dep.id) "
                      "UPDATE \"SYS.OBJ$\" SET \"STATUS\" = 5 WHERE \"OBJ#\" IN (SELECT id FROM dep) AND \"OBJ#\" <> ?1");
    q.bind(1, id).run();
}

void UnitCatalog::storeTrigger(std::int64_t id, const TriggerRow& t) {
    // Re-creating a trigger does not keep whether it was enabled, as in Oracle: CREATE OR REPLACE
    // enables it again unless it says DISABLE.
    deleteRows(db_, "SYS.TRIGGER$", "OBJ#", id);
    SqliteStatement s(db_, "INSERT INTO \"SYS.TRIGGER$\" (\"OBJ#\", \"BASEOBJECT\", \"TRIGGER_TYPE\", \"TRIGGERING_EVENT\", "
                      "\"REFERENCING_NAMES\", \"WHEN_CLAUSE\", \"DESCRIPTION\", \"BODY\", \"ENABLED\") "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    s.bind(1, id).bind(2, t.baseObject).bind(3, t.type).bind(4, t.events).bind(5, t.referencing)
        .bind(6, t.whenClause).bind(7, t.description).bind(8, t.body).bind(9, static_cast<std::int64_t>(t.enabled ? 1 : 0)).run();
    deleteRows(db_, "SYS.TRIGGERDEP$", "OBJ#", id);
    for (const auto& [owner, name] : t.follows) {
        SqliteStatement d(db_, "INSERT OR IGNORE INTO \"SYS.TRIGGERDEP$\" (\"OBJ#\", \"P_TRGOWNER\", \"P_TRGNAME\") VALUES (?1, ?2, ?3)");
        d.bind(1, id).bind(2, owner).bind(3, name).run();
    }
}

void UnitCatalog::setTriggerEnabled(std::int64_t id, bool enabled) {
    SqliteStatement s(db_, "UPDATE \"SYS.TRIGGER$\" SET \"ENABLED\" = ?2 WHERE \"OBJ#\" = ?1");
    s.bind(1, id).bind(2, static_cast<std::int64_t>(enabled ? 1 : 0)).run();
}

std::optional<std::int64_t> UnitCatalog::triggerBaseObject(std::int64_t id) const {
    SqliteStatement q(db_, "SELECT \"BASEOBJECT\" FROM \"SYS.TRIGGER$\" WHERE \"OBJ#\" = ?1");
    q.bind(1, id);
    if (q.step() && !q.isNull(0)) return q.integer(0);
    return std::nullopt;
}

std::string UnitCatalog::triggerTiming(std::int64_t id) const {
    SqliteStatement q(db_, "SELECT \"TRIGGER_TYPE\" FROM \"SYS.TRIGGER$\" WHERE \"OBJ#\" = ?1");
    q.bind(1, id);
    return q.step() ? q.text(0) : std::string();
}

void UnitCatalog::deleteCodeRows(std::int64_t id) {
    for (const char* table : {"SYS.SOURCE$", "SYS.ERROR$", "SYS.TRIGGER$", "SYS.TRIGGERDEP$", "SYS.ARGUMENT$"})
        deleteRows(db_, table, "OBJ#", id);
    deleteUnitSettings(db_, id);
}

void UnitCatalog::drop(std::int64_t id) {
    invalidateDependants(id);
    for (const char* table : {"SYS.SOURCE$", "SYS.ERROR$", "SYS.ARGUMENT$", "SYS.TRIGGER$", "SYS.TRIGGERDEP$", "SYS.OBJAUTH$", "SYS.COL$", "SYS.TYPE$", "SYS.METHOD$",
                              "SYS.OBJ$"})
        deleteRows(db_, table, "OBJ#", id);
    deleteRows(db_, "SYS.DEPENDENCY$", "D_OBJ#", id);
    deleteUnitSettings(db_, id);
}

} // namespace engine::catalog
