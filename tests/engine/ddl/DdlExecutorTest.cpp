// The DDL executor on its own: which statements it takes, what it leaves to the PL/SQL compiler,
// and that a statement tells the server once which object it changed.
#include "../PlomTestDatabase.h"

#include "engine/ddl/DdlExecutor.h"
#include "engine/server/DatabaseState.h"
#include "engine/server/SessionDdlContext.h"
#include "engine/server/SessionState.h"

namespace engine::testing {
namespace {

class CountingContext : public server::SessionDdlContext {
public:
    using server::SessionDdlContext::SessionDdlContext;
    void objectChanged(std::int64_t objectId) override {
        changed.push_back(objectId);
        server::SessionDdlContext::objectChanged(objectId);
    }
    std::vector<std::int64_t> changed;
};

class DdlExecutorTest : public PlomTestDatabase {
protected:
    DdlExecutorTest() : PlomTestDatabase("kalvendo-ddlexec-") {}

    // Runs `statement` through the executor alone, as the server runs DDL; the ORA message or "".
    std::string execute(const std::string& statement, CountingContext& context) {
        try {
            server::StatementLock lock(db_->state(), &plom->state());
            db_->state().runUnlogged("ORA$DDL", [&] { ddl::DdlExecutor().execute(statement, context); });
        } catch (const OraError& e) {
            return e.message();
        }
        return {};
    }
};

TEST(DdlExecutorHandles, DdlButNotSessionControlOrQueries) {
    const std::pair<const char*, bool> cases[] = {
        {"create table t (a number)", true},
        {"  /* c */ -- x\n grant connect to u", true},
        {"ALTER TABLE t ADD b DATE", true},
        {"alter session set nls_date_format='DD.MM.YYYY'", false},
        {"alter system enable restricted session", false},
        {"create or replace package body p is end;", true},
        {"explain plan for select 1 from dual", true},
        {"truncate table t", true},
        {"select * from t", false},
        {"lock table t in exclusive mode", false},
        {"commit", false},
        {"'unterminated", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ddl::DdlExecutor::handles(text), expected) << text;
}

// The server gives stored units to the PL/SQL compiler; the executor itself has none.
TEST_F(DdlExecutorTest, StoredUnitsAreLeftToThePlSqlCompiler) {
    CountingContext context(db_->state(), plom->state());
    for (const char* text : {"create or replace procedure p is begin null; end;", "drop package p",
                             "alter trigger t disable", "create trigger t before insert on x begin null; end;"})
        EXPECT_EQ(execute(text, context), "ORA-03001: unimplemented feature: PL/SQL") << text;
    EXPECT_TRUE(context.changed.empty());
}

TEST_F(DdlExecutorTest, CreatedTableIsReportedOnceAsChanged) {
    CountingContext context(db_->state(), plom->state());
    EXPECT_EQ(execute("create table t (a number constraint t_pk primary key, b varchar2(3) not null)", context), "");
    EXPECT_EQ(context.changed.size(), 1u);
    EXPECT_EQ(rows(*plom, "select object_id from user_objects where object_name = 'T'"),
              std::vector<std::string>{std::to_string(context.changed.empty() ? 0 : context.changed.front())});
}

} // namespace
} // namespace engine::testing
