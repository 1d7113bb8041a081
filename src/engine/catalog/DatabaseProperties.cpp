#include "engine/catalog/DatabaseProperties.h"

#include "engine/sqlite/SqliteStatement.h"

namespace engine::catalog {

using sqlite::SqliteStatement;

std::optional<std::string> property(sqlite3* db, const std::string& name) {
    SqliteStatement s(db, "SELECT \"VALUE$\" FROM \"SYS.PROPS$\" WHERE \"NAME\" = ?1");
    s.bind(1, name);
    if (s.step()) return s.text(0);
    return std::nullopt;
}

void setProperty(sqlite3* db, const std::string& name, const std::string& value) {
    SqliteStatement s(db, "INSERT OR REPLACE INTO \"SYS.PROPS$\" (\"NAME\", \"VALUE$\") VALUES (?1, ?2)");
    s.bind(1, name).bind(2, value).run();
}

void deleteProperty(sqlite3* db, const std::string& name) {
    SqliteStatement s(db, "DELETE FROM \"SYS.PROPS$\" WHERE \"NAME\" = ?1");
    s.bind(1, name).run();
}

void setParameter(sqlite3* db, const std::string& name, const std::string& value) {
    SqliteStatement s(db, "INSERT INTO \"SYS.PARAMETER$\" (\"NAME\", \"VALUE\") VALUES (?1, ?2) "
                          "ON CONFLICT (\"NAME\") DO UPDATE SET \"VALUE\" = excluded.\"VALUE\"");
    s.bind(1, name).bind(2, value).run();
}

std::optional<std::string> parameter(sqlite3* db, const std::string& name) {
    SqliteStatement s(db, "SELECT \"VALUE\" FROM \"SYS.PARAMETER$\" WHERE \"NAME\" = ?1");
    s.bind(1, name);
    if (s.step() && !s.isNull(0)) return s.text(0);
    return std::nullopt;
}

std::optional<int> parameterType(sqlite3* db, const std::string& name) {
    SqliteStatement s(db, "SELECT \"TYPE\" FROM \"SYS.PARAMETER$\" WHERE \"NAME\" = ?1");
    s.bind(1, name);
    if (s.step()) return static_cast<int>(s.integer(0));
    return std::nullopt;
}

} // namespace engine::catalog
