// Statements Oracle refuses: the error number and the offset of the token it points at.
#include "SqlCase.h"

using engine::sql::testing::runCases;

TEST(CompilerError, ParseErrorsPointAtTheFailingToken) {
    runCases({
        {"select * fromm dual", "ORA-00923@9"},
        {"select ename fromm emp", "ORA-00923@19"},
        {"select * from dual;", "ORA-00911@18"},
        {"select from dual", "ORA-00936@7"},
        {"select * from", "ORA-00903@13"},
        {"select * from emp where", "ORA-00936@23"},
        {"select * from emp where (sal > 1", "ORA-00907@32"},
        {"select * from emp where sal is 1", "ORA-00908@31"},
        {"select * from emp x y", "ORA-00933@20"},
        {"select * from emp order ename", "ORA-00924@24"},
        {"selct * from dual", "ORA-00900@0"},
        {"select count(*) from emp group sal", "ORA-00924@31"},
        {"select substr('a' from dual", "ORA-00907@18"},
        {"select case when 1 = 1 then 2 from dual", "ORA-00905@30"},
    });
}

TEST(CompilerError, NameErrorsNameTheIdentifier) {
    runCases({
        {"select xyz from dual", "ORA-00904@7"},
        {"select e.xyz from emp e", "ORA-00904@7"},
        {"select * from nothere", "ORA-00942@14"},
        {"select * from plom.nothere", "ORA-00942@19"},
        {"select * from secret", "ORA-00942@14"},
        {"select deptno from emp, dept", "ORA-00918@7"},
        {"select nofunc(1) from dual", "ORA-00904@7"},
        {"select substr('a') from dual", "ORA-00909@7"},
    });
}

TEST(CompilerError, GroupingRulesAreEnforced) {
    runCases({
        {"select ename from emp where sum(sal) > 1", "ORA-00934@28"},
        {"select ename, count(*) from emp", "ORA-00937@7"},
        {"select ename, count(*) from emp group by job", "ORA-00979@7"},
        {"select job || 'x', count(*) from emp group by job order by 1", "ANALYSTx|1;CLERKx|2;MANAGERx|2;PRESIDENTx|1"},
        {"select deptno from dept union select deptno, 1 from emp", "ORA-01789@30"},
        {"select deptno from dept union select deptno from emp order by dname", "ORA-01785@62"},
    });
}

TEST(CompilerError, KeywordsThatAreNotReservedNameColumns) {
    engine::sql::testing::SqlTestDatabase db;
    db.exec(R"(INSERT INTO "PLOM.NOTES" VALUES (1, 'memo', 'first'))");
    EXPECT_EQ(db.run("select type, name from notes where type = 'memo'"), "memo|first");
    EXPECT_EQ(db.run("select n.type type from notes n"), "memo");
}
