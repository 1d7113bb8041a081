// A small in-memory database with a known dictionary, for compiling and running statements in tests.
#pragma once

#include "engine/Binds.h"
#include "engine/builtins/FunctionHost.h"
#include "engine/sql/Compiler.h"
#include "engine/sql/SchemaLookup.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::sql::testing {

// Test host for the SQL functions: a fixed clock and the session facts of user PLOM.
class FixedFunctionHost : public builtins::FunctionHost {
public:
    std::string nlsDateFormat() override { return "DD.MM.YYYY"; }
    double now() override { return 2459581.5; }   // 2022-01-01 00:00
    std::string user() override { return "PLOM"; }
    std::int64_t uid() override { return 42; }
    std::string userenv(const std::string& parameter) override { return parameter == "SESSIONID" ? "7" : "PLOM"; }
};

// Tables EMP, DEPT, PLAN and NOTES of PLOM, SYS.DUAL, SYS.ALL_OBJECTS and SYS.SECRET (invisible);
// sequence PLOM.SEQ1, function PLOM.GETSEQUENCE, package PLOM.PCKLOGPARAM; public synonyms.
class SqlTestDatabase : public SchemaLookup {
public:
    SqlTestDatabase();
    ~SqlTestDatabase() override;

    std::string currentUser() const override { return "PLOM"; }
    std::string currentSchema() const override { return "PLOM"; }
    std::optional<ObjectInfo> findObject(const std::string& owner, const std::string& name,
                                         const std::string& link = {}) override;
    bool mayAccess(const ObjectInfo& object, const std::string& privilege) override;

    CompiledStatement compile(const std::string& text, const BindSet& binds = {});
    // Compiles and runs; rows as "a|b;c|d" (NULL for nulls), DML as "rows=N", or "ORA-nnnnn@offset".
    std::string run(const std::string& text, const BindSet& binds = {});
    void exec(const std::string& sqliteSql);

    sqlite3* connection() { return db_; }

private:
    void addTable(const std::string& owner, const std::string& name, catalog::ObjectType type,
                  std::vector<ColumnInfo> columns);

    sqlite3* db_ = nullptr;
    FixedFunctionHost host_;
    std::map<std::string, ObjectInfo> objects_;    // "OWNER.NAME"
    std::map<std::string, std::string> synonyms_;  // public synonyms
    std::int64_t nextId_ = 100;
    std::int64_t sequenceValue_ = 0;   // SEQ1, the only sequence
};

} // namespace engine::sql::testing
