// DDL on stored units: CREATE [OR REPLACE] PROCEDURE/FUNCTION/PACKAGE [BODY]/TRIGGER (stored
// line by line and compiled at once; a unit with errors is created INVALID and the client
// gets no exception), ALTER ... COMPILE, ALTER TRIGGER ENABLE/DISABLE and DROP.
#pragma once

#include "engine/catalog/UnitCatalog.h"
#include "engine/sql/Token.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::plsql {

class SessionEnvironment;

class UnitDdl {
public:
    explicit UnitDdl(SessionEnvironment& env) : env_(env) {}

    // Runs one statement; the caller has committed the session's transaction.
    void execute(const std::string& text);

private:
    struct Name {
        std::string owner;
        std::string name;
        int offset = 0;
    };

    // CREATE (UnitDdl.cpp)
    void create(const std::string& text);
    // ALTER and DROP (UnitAlterDrop.cpp)
    void alter();
    void drop();
    // ALTER TYPE (TypeAlter.cpp)
    void alterType();
    // The text of one ALTER TYPE clause, up to the next clause or the dependents' clause.
    std::string textUntilClauseEnd();
    // `ccflags`: the PLSQL_CCFLAGS to compile with; nullopt reuses the unit's own.
    void compileStored(const catalog::UnitRow& row, const std::optional<std::string>& ccflags);

    // tokens
    const sql::Token& peek(std::size_t ahead = 0) const;
    const sql::Token& next();
    bool accept(const char* word);
    void expect(const char* word);
    Name qualifiedName();
    void expectEnd();

    // Who may create, change or drop units in `owner`'s schema.
    void requirePrivilege(const std::string& owner, const char* anyPrivilege, int offset);
    std::int64_t ownerIdOf(const std::string& owner, int offset);
    // The schema `n` is in (the session's when unqualified), checked to exist and to be the
    // caller's to change with `anyPrivilege` when it is another user's.
    std::string changeableSchema(const Name& n, const char* anyPrivilege);

    SessionEnvironment& env_;
    std::string text_;
    std::vector<sql::Token> tokens_;
    std::size_t pos_ = 0;
};

} // namespace engine::plsql
