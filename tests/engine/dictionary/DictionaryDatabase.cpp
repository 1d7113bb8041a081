// A bare SQLite database with the dictionary, for the dictionary and seed tests.
#include "DictionaryDatabase.h"

#include "engine/catalog/CatalogSchema.h"
#include "engine/catalog/dictionary/Dictionary.h"
#include "engine/catalog/seed/SystemSeed.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

namespace engine::testing {

// Opens an in-memory database and registers the functions the dictionary SQL calls. It then
// installs the catalog schema, the dictionary and the system seed, in that order. A failed open
// throws.
DictionaryDatabase::DictionaryDatabase() {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open");
    // ORA_UID and ORA_USER read identity_ through the user-data pointer, so actAs changes what
    // later queries see without registering anything again.
    auto uid = [](sqlite3_context* ctx, int, sqlite3_value**) {
        sqlite3_result_int64(ctx, static_cast<Identity*>(sqlite3_user_data(ctx))->uid);
    };
    auto user = [](sqlite3_context* ctx, int, sqlite3_value**) {
        const auto& name = static_cast<Identity*>(sqlite3_user_data(ctx))->user;
        sqlite3_result_text(ctx, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    };
    sqlite3_create_function_v2(db_, "ORA_UID", 0, SQLITE_UTF8, &identity_, uid, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "ORA_USER", 0, SQLITE_UTF8, &identity_, user, nullptr, nullptr, nullptr);
    // the session's settings, as the NLS views read them
    auto userenv = [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_text(ctx, "AMERICAN", -1, SQLITE_STATIC); };
    sqlite3_create_function_v2(db_, "ORA_USERENV", 1, SQLITE_UTF8, nullptr, userenv, nullptr, nullptr, nullptr);
    exec(catalog::kCatalogSchemaSql);
    catalog::installDictionary(db_);
    catalog::seedSystem(db_);
}

DictionaryDatabase::~DictionaryDatabase() { sqlite3_close(db_); }

void DictionaryDatabase::actAs(const std::string& user) {
    // Takes USER# of the named user from USER$. The name is compared exactly, and an unknown name
    // throws before the identity is touched.
    auto found = rows("SELECT \"USER#\" FROM \"SYS.USER$\" WHERE \"NAME\" = '" + user + "'");
    if (found.empty()) throw std::runtime_error("no user " + user);
    identity_.uid = std::stoll(found[0][0]);
    identity_.user = user;
}

// Runs one or more statements; on failure it throws with SQLite's message and the SQL.
void DictionaryDatabase::exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(text + " in: " + sql);
    }
}

// Steps the statement to the end and collects every column as text, with NULL read as an empty
// string. An error after some rows still throws, and the rows read are dropped.
std::vector<std::vector<std::string>> DictionaryDatabase::rows(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    std::vector<std::vector<std::string>> result;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            auto text = sqlite3_column_text(stmt, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        result.push_back(std::move(row));
    }
    // The message is copied before finalize, so the statement is finalized on both paths before
    // any throw.
    std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    if (!error.empty()) throw std::runtime_error(error + " in: " + sql);
    return result;
}

// Returns an empty string when there is no row, so no row and a NULL first value look the same.
std::string DictionaryDatabase::scalar(const std::string& sql) {
    auto result = rows(sql);
    return result.empty() || result[0].empty() ? std::string() : result[0][0];
}

// Prepares without stepping, so the names come back even for a query that returns no rows.
std::vector<std::string> DictionaryDatabase::columnNames(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) names.emplace_back(sqlite3_column_name(stmt, i));
    sqlite3_finalize(stmt);
    return names;
}

} // namespace engine::testing
