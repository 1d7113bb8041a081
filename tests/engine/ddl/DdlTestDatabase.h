// A catalog-only embedded database for DDL tests: the base tables, a few users and roles, and a
// session context that grants exactly the privileges a test gives it.
#pragma once

#include "engine/OraError.h"
#include "engine/ddl/DdlContext.h"
#include "engine/ddl/DdlExecutor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::ddl::test {

class CatalogLookup : public sql::SchemaLookup {
public:
    CatalogLookup(sqlite3* db, std::string user) : db_(db), user_(std::move(user)) {}
    std::string currentUser() const override { return user_; }
    std::string currentSchema() const override { return user_; }
    std::optional<sql::ObjectInfo> findObject(const std::string& owner, const std::string& name,
                                              const std::string& link) override;
    bool mayAccess(const sql::ObjectInfo&, const std::string&) override { return true; }
    void setUser(std::string user) { user_ = std::move(user); }

private:
    sqlite3* db_;
    std::string user_;
};

class TestContext : public DdlContext {
public:
    TestContext(sqlite3* db, std::string user) : db_(db), user_(user), lookup_(db, user) {}
    sqlite3* connection() override { return db_; }
    sql::SchemaLookup& lookup() override { return lookup_; }
    sql::CompileOptions compileOptions() override { return {}; }
    std::string user() override { return user_; }
    std::int64_t userId() override;
    bool hasSystemPrivilege(const std::string& privilege) override {
        return privileges.count(privilege) > 0 || privileges.count("DBA") > 0;
    }
    double now() override { return 2460000.5; }
    void objectChanged(std::int64_t id) override { changed.push_back(id); }

    void become(const std::string& user, std::set<std::string> privileges);

    std::set<std::string> privileges;
    std::vector<std::int64_t> changed;

private:
    sqlite3* db_;
    std::string user_;
    CatalogLookup lookup_;
};

class DdlTest : public ::testing::Test {
protected:
    DdlTest();
    ~DdlTest() override;

    // Runs DDL as the current user (PLOM unless a test changes it).
    void ddl(const std::string& statement);
    // The ORA number the DDL fails with, or 0.
    int ddlError(const std::string& statement);
    OraError ddlFailure(const std::string& statement);
    // Runs SQLite SQL directly (DML against "PLOM.T"); returns "" or the error text.
    std::string sqlite(const std::string& statement);
    // The rows of an SQLite query, each value as text ("" for NULL), columns joined by '|'.
    std::vector<std::string> rows(const std::string& query);
    std::string scalar(const std::string& query);

    sqlite3* db_ = nullptr;
    TestContext context_;
    DdlExecutor executor_;
};

} // namespace engine::ddl::test
