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

TEST(CompilerDml, ChangesRowsLikeOracle) {
    struct Case { const char* dml; const char* check; const char* expected; };
    const Case cases[] = {
        {"insert into dept values (40, 'OPS', 'BOSTON')", "select dname from dept where deptno = 40", "rows=1 / OPS"},
        {"insert into dept (loc, deptno) values ('', 50)", "select deptno, dname, loc from dept where deptno = 50", "rows=1 / 50|NULL|NULL"},
        {"insert into dept (deptno, dname) values ('60', 7)", "select deptno + 1, dname from dept where deptno = 60", "rows=1 / 61|7"},
        {"insert into emp (empno, hiredate) values (1, '01.02.2020')", "select to_char(hiredate, 'YYYY-MM-DD') from emp where empno = 1",
         "rows=1 / 2020-02-01"},
        {"insert into dept select deptno + 100, dname, loc from dept where deptno < 30", "select count(*) from dept", "rows=2 / 5"},
        {"insert into plom.dept d (deptno) values (70) returning deptno into :n", "select count(*) from dept", "rows=1 ret=70 / 4"},
        {"update emp set sal = sal * 2 where deptno = 10", "select sum(sal) from emp where deptno = 10", "rows=2 / 14900"},
        {"update emp e set e.sal = 1, comm_free_name = 2 where empno = 1", "select 1 from dual", "ORA-00904@28 / 1"},
        {"update dept set (dname, loc) = (select 'X', 'Y' from dual) where deptno = 30", "select dname || loc from dept where deptno = 30",
         "rows=1 / XY"},
        {"update dept set dname = 'Z' where rowid = 'R101.2'", "select dname from dept where deptno = 20", "rows=1 / Z"},
        {"delete emp where deptno is null", "select count(*) from emp", "rows=1 / 5"},
        {"delete from emp where rownum < 3", "select ename from emp order by ename", "rows=2 / CLARK;JAMES;SCOTT;SMITH"},
        {"delete from dept d where not exists (select 1 from emp e where e.deptno = d.deptno)", "select count(*) from dept", "rows=1 / 2"},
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

TEST(CompilerDml, RefusesWhatItDoesNotCover) {
    engine::sql::testing::runCases({
        {"delete from emp where current of c1", "ORA-03001@22"},
        {"insert into dept values (1, 'A')", "ORA-00947@17"},
        {"insert into dept (deptno) values (1, 'A')", "ORA-00913@37"},
        {"insert into dept (deptno, deptno) values (1, 2)", "ORA-00957@26"},
        {"insert into secret values (1)", "ORA-00942@12"},
        {"update nothere set a = 1", "ORA-00942@7"},
        {"delete from emp where count(*) > 1", "ORA-00934@22"},
    });
}

TEST(CompilerDml, UpdateThroughAliasAndSequenceInValues) {
    EXPECT_EQ(runThenQuery("update plom.dept d set d.loc = lower(d.loc) where d.deptno = 30", "select loc from dept where deptno = 30"),
              "rows=1 / chicago");
    EXPECT_EQ(runThenQuery("insert into dept (deptno, dname) values (seq1.nextval + 80, plom.getsequence('X'))",
                           "select count(*) from dept where dname like 'PLOM.GETSEQUENCE%'"),
              "rows=1 / 1");
}
