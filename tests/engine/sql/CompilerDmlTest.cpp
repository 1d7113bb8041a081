// INSERT, UPDATE and DELETE compiled and run, followed by a query that shows their effect.
#include "SqlCase.h"

#include "engine/OraError.h"

using engine::sql::testing::SqlTestDatabase;

namespace {

// Runs `dml`, then `check`; both results joined by " / ".
std::string runThenQuery(const char* dml, const char* check, const engine::BindSet& binds = {}) {
    SqlTestDatabase db;
    std::string first = db.run(dml, binds);
    return first + " / " + db.run(check);
}

} // namespace

// The fixture's row ids and a RETURNING bind (the rest of DML is in tests/engine/cases/dml.case).
TEST(CompilerDml, ChangesRowsByFixtureRowidAndReturnsBinds) {
    struct Case { const char* dml; const char* check; const char* expected; };
    const Case cases[] = {
        {"insert into plom.dept d (deptno) values (70) returning deptno into :n", "select count(*) from dept", "rows=1 ret=70 / 4"},
        {"update dept set dname = 'Z' where rowid = 'R101.2'", "select dname from dept where deptno = 20", "rows=1 / Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(runThenQuery(c.dml, c.check), c.expected) << c.dml;
}

TEST(CompilerDml, ReportsTargetAndReturningBinds) {
    SqlTestDatabase db;
    auto compiled = db.compile("update dept set loc = :loc where deptno = :d returning dname, rowid into :name, :rid");
    ASSERT_TRUE(compiled.targetObject.has_value());
    EXPECT_EQ(compiled.verb, engine::sql::Verb::Update);
    EXPECT_EQ(compiled.returningInto, (std::vector<std::string>{"NAME", "RID"}));
    ASSERT_EQ(compiled.parameters.size(), 2u);
    EXPECT_EQ(compiled.parameters[0].bindName, "LOC");
    EXPECT_EQ(compiled.parameters[1].bindName, "D");
}

TEST(CompilerDml, UpdateThroughAliasAndSequenceInValues) {
    EXPECT_EQ(runThenQuery("update plom.dept d set d.loc = lower(d.loc) where d.deptno = 30", "select loc from dept where deptno = 30"),
              "rows=1 / chicago");
    EXPECT_EQ(runThenQuery("insert into dept (deptno, dname) values (seq1.nextval + 80, plom.getsequence('X'))",
                           "select count(*) from dept where dname like 'PLOM.GETSEQUENCE%'"),
              "rows=1 / 1");
}
