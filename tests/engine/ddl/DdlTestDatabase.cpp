// Catalog-only test database for the DDL executor.
#include "DdlTestDatabase.h"

#include "engine/catalog/CatalogSchema.h"
#include "engine/ddl/EmbeddedSql.h"
#include "engine/ddl/Enforcement.h"
#include "engine/ddl/NativeConstraints.h"
#include "engine/ddl/TableModel.h"
#include "engine/sqlite/SqliteError.h"

#include <sqlite3.h>

namespace engine::ddl::test {

namespace {

sqlite3* openCatalog() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, catalog::kCatalogSchemaSql, nullptr, nullptr, nullptr);
    const char* seed = R"SQL(
INSERT INTO "SYS.USER$" ("USER#", "NAME", "TYPE#", "PASSWORD", "DEFAULT_TABLESPACE") VALUES
  (0, 'SYS', 1, 'CHANGE_ON_INSTALL', 'SYSTEM'), (1, 'PUBLIC', 0, NULL, NULL),
  (5, 'SYSTEM', 1, 'MANAGER', 'SYSTEM'), (10, 'PLOM', 1, 'PLOM', 'PLOM_PR'),
  (11, 'DIRERU', 1, 'DIRERU', 'USERS'), (12, 'ORVI_UTIL', 1, 'ORVI_UTIL', 'USERS'),
  (20, 'DBA', 0, NULL, NULL), (21, 'CONNECT', 0, NULL, NULL), (22, 'RESOURCE', 0, NULL, NULL),
  (23, 'ZDR', 0, NULL, NULL);
INSERT INTO "SYS.SYSAUTH$" ("GRANTEE#", "PRIVILEGE", "IS_ROLE") VALUES (5, 'DBA', 1), (23, 'RESTRICTED SESSION', 0);
INSERT INTO "SYS.TS$" ("TS#", "NAME") VALUES (0, 'SYSTEM'), (1, 'PLOM_PR'), (2, 'USERS'), (3, 'TEMP');
)SQL";
    sqlite3_exec(db, seed, nullptr, nullptr, nullptr);
    registerEnforcementFunctions(db);
    // The functions that DEFAULT SYSDATE and DEFAULT USER compile to.
    sqlite3_create_function_v2(db, "ORA_SYSDATE", 0, SQLITE_UTF8, nullptr,
                               [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_double(c, 2460000.5); },
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ORA_USER", 0, SQLITE_UTF8, nullptr,
                               [](sqlite3_context* c, int, sqlite3_value**) {
                                   sqlite3_result_text(c, "PLOM", -1, SQLITE_STATIC);
                               },
                               nullptr, nullptr, nullptr);
    return db;
}

} // namespace

std::optional<sql::ObjectInfo> CatalogLookup::findObject(const std::string& owner, const std::string& name,
                                                         const std::string&) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT o.\"OBJ#\", u.\"NAME\", o.\"NAME\", o.\"TYPE#\", o.\"SQLITE_NAME\" FROM \"SYS.OBJ$\" o "
                       "JOIN \"SYS.USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE u.\"NAME\" = ?1 AND o.\"NAME\" = ?2 "
                       "AND o.\"TYPE#\" IN (2, 4, 6)",
                       -1, &s, nullptr);
    std::string o = owner.empty() ? user_ : owner;
    sqlite3_bind_text(s, 1, o.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<sql::ObjectInfo> info;
    if (sqlite3_step(s) == SQLITE_ROW) {
        info.emplace();
        info->objectId = sqlite3_column_int64(s, 0);
        info->owner = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        info->name = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        info->type = static_cast<catalog::ObjectType>(sqlite3_column_int(s, 3));
        info->sqliteName = reinterpret_cast<const char*>(sqlite3_column_text(s, 4));
    }
    sqlite3_finalize(s);
    if (info && info->type != catalog::ObjectType::Sequence) {
        catalog::ObjectRow row;
        row.id = info->objectId;
        row.owner = info->owner;
        row.name = info->name;
        row.type = info->type;
        row.sqliteName = info->sqliteName;
        info->columns = objectInfo(loadTable(db_, row)).columns;
    }
    return info;
}

std::int64_t TestContext::userId() {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT \"USER#\" FROM \"SYS.USER$\" WHERE \"NAME\" = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, user_.c_str(), -1, SQLITE_TRANSIENT);
    std::int64_t id = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return id;
}

void TestContext::become(const std::string& user, std::set<std::string> granted) {
    user_ = user;
    lookup_.setUser(user);
    privileges = std::move(granted);
}

DdlTest::DdlTest() : db_(openCatalog()), context_(db_, "PLOM") {}

DdlTest::~DdlTest() { sqlite3_close(db_); }

// A failure is recorded as a nonfatal test failure with the error's message and offset, and the
// test goes on, so DDL in a fixture constructor reports its error instead of aborting the fixture.
void DdlTest::ddl(const std::string& statement) {
    try {
        executor_.execute(statement, context_);
    } catch (const OraError& e) {
        ADD_FAILURE() << statement << "\n  failed: " << e.message() << " at " << e.offset();
    }
}

// Yields 0 when the statement succeeds, because ddlFailure then returns OraError(0, "no error").
int DdlTest::ddlError(const std::string& statement) { return ddlFailure(statement).code(); }

// Unlike ddl, success is not a test failure here; the caught error is returned by value so callers
// can check both code and message.
OraError DdlTest::ddlFailure(const std::string& statement) {
    try {
        executor_.execute(statement, context_);
    } catch (const OraError& e) {
        return e;
    }
    return OraError(0, "no error");
}

// sqlite3_exec runs every statement in the text, e.g. "ROLLBACK TO t_case; RELEASE t_case"; the
// empty string means success, and tests compare against it.
std::string DdlTest::sqlite(const std::string& statement) {
    char* error = nullptr;
    if (sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
    std::string message = error ? error : "error";
    sqlite3_free(error);
    // SQLite's own constraints report as the server reports them to a client.
    const int code = sqlite3_extended_errcode(db_);
    // The last argument is true only when the text starts with uppercase INSERT at position 0;
    // e.g. "INSERT INTO ..." passes true and "UPDATE ..." false. When nativeConstraintError maps
    // the error, its ORA message is what the test sees.
    if (auto oracle = nativeConstraintError(db_, code, message, statement.rfind("INSERT", 0) == 0)) return oracle->message();
    // A CHECK failure that was not mapped above still goes through the general SQLite-to-ORA
    // translation; any other error text, such as a trigger's RAISE message, comes back exactly as
    // SQLite gave it.
    if (code == SQLITE_CONSTRAINT_CHECK) return sqlite::oraErrorFromSqlite(code, message).message();
    return message;
}

// Only the first statement in query is prepared; if it does not compile, the failure is recorded
// and an empty vector is returned.
std::vector<std::string> DdlTest::rows(const std::string& query) {
    std::vector<std::string> result;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, query.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << query << ": " << sqlite3_errmsg(db_);
        return result;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            if (i) row += "|";
            // sqlite3_column_text gives a null pointer for NULL, which adds nothing, so a row (1,
            // NULL) becomes "1|".
            const unsigned char* text = sqlite3_column_text(s, i);
            if (text) row += reinterpret_cast<const char*>(text);
        }
        result.push_back(row);
    }
    sqlite3_finalize(s);
    return result;
}

// Only the first row counts; "<no row>" keeps an empty result apart from a row whose text is
// empty.
std::string DdlTest::scalar(const std::string& query) {
    auto r = rows(query);
    return r.empty() ? std::string("<no row>") : r.front();
}

} // namespace engine::ddl::test
