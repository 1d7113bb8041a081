// Queries compiled and run: the rows must be the ones Oracle returns.
#include "SqlCase.h"

using engine::sql::testing::runCases;

TEST(CompilerQuery, SelectsColumnsWithFilterAndOrder) {
    runCases({
        {"select ename from emp where deptno = 10 order by ename", "CLARK;KING"},
        {"SELECT e.ename, e.sal FROM plom.emp e WHERE e.sal > 2900 ORDER BY e.sal DESC", "KING|5000;SCOTT|3000;JONES|2975"},
        {"select ename from emp where job in ('CLERK','ANALYST') and not sal < 900 order by 1", "JAMES;SCOTT"},
        {"select ename from emp where sal between 2000 and 3000 order by ename desc", "SCOTT;JONES;CLARK"},
        {"select ename from emp where ename like 'J%' order by ename", "JAMES;JONES"},
        {"select ename from emp where ename like 'j%'", ""},
        {"select ename from emp where ename like 'K\\_%' escape '\\'", ""},
        {"select ename from emp where deptno is null", "JAMES"},
        {"select count(*) from emp where mgr is not null", "5"},
        {"select dummy from dual", "X"},
        {"select * from dual", "X"},
        {"select deptno, dname from dept where loc = 'DALLAS'", "20|RESEARCH"},
        {"select distinct job from emp order by job", "ANALYST;CLERK;MANAGER;PRESIDENT"},
        {"select Ename nm from emp where empno=7839 order by NM", "KING"},
    });
}

TEST(CompilerQuery, OrdersNullsTheOracleWay) {
    runCases({
        {"select deptno from emp order by deptno", "10;10;20;20;20;NULL"},
        {"select deptno from emp order by deptno desc", "NULL;20;20;20;10;10"},
        {"select deptno from emp order by deptno nulls first", "NULL;10;10;20;20;20"},
        {"select distinct deptno d from emp order by d desc nulls last", "20;10;NULL"},
    });
}

TEST(CompilerQuery, JoinsTablesInEveryNotation) {
    runCases({
        {"select e.ename, d.dname from emp e, dept d where e.deptno = d.deptno and e.sal > 2900 order by 1",
         "JONES|RESEARCH;KING|ACCOUNTING;SCOTT|RESEARCH"},
        {"select e.ename, d.dname from emp e join dept d on e.deptno = d.deptno where e.job = 'CLERK'", "SMITH|RESEARCH"},
        {"select e.ename, d.dname from emp e left join dept d on e.deptno = d.deptno where e.job = 'CLERK' order by 1",
         "JAMES|NULL;SMITH|RESEARCH"},
        {"select d.dname, count(e.empno) from dept d, emp e where d.deptno = e.deptno(+) group by d.dname order by 1",
         "ACCOUNTING|2;RESEARCH|3;SALES|0"},
        {"select d.dname, e.ename from emp e, dept d where e.deptno(+) = d.deptno and e.job(+) = 'CLERK' order by 1",
         "ACCOUNTING|NULL;RESEARCH|SMITH;SALES|NULL"},
        {"select emp.ename, dept.loc from emp, dept where emp.deptno = dept.deptno and emp.empno = 7788", "SCOTT|DALLAS"},
    });
}

TEST(CompilerQuery, SubqueriesAndInlineViews) {
    runCases({
        {"select ename from emp where sal = (select max(sal) from emp)", "KING"},
        {"select dname from dept d where exists (select 1 from emp e where e.deptno = d.deptno) order by 1",
         "ACCOUNTING;RESEARCH"},
        {"select dname from dept where not exists (select 1 from emp where emp.deptno = dept.deptno)", "SALES"},
        {"select dname from dept where deptno in (select deptno from emp where job = 'MANAGER') order by 1",
         "ACCOUNTING;RESEARCH"},
        {"select dname from dept where deptno not in (select deptno from emp)", ""},
        {"select dname from dept where deptno not in (10, null)", ""},
        {"select x.n from (select count(*) n from emp) x", "6"},
        {"select v.job, v.c from (select job, count(*) c from emp group by job) v where v.c > 1 order by v.job",
         "CLERK|2;MANAGER|2"},
        {"select object_name from all_objects where object_type = 'TABLE' and exists "
         "(select 1 from emp where upper(all_objects.object_name) = 'EMP')", "EMP"},
        {"select ename, (select dname from dept where dept.deptno = emp.deptno) from emp where empno = 7369",
         "SMITH|RESEARCH"},
    });
}

TEST(CompilerQuery, GroupsAndAggregates) {
    runCases({
        {"select deptno, sum(sal), min(ename), max(hiredate) - min(hiredate) from emp where deptno = 10 group by deptno",
         "10|7450|CLARK|161"},
        {"select job, count(*) from emp group by job having count(*) > 1 order by job", "CLERK|2;MANAGER|2"},
        {"select count(distinct job), count(deptno) from emp", "4|5"},
        {"select avg(sal) from emp where deptno = 20", "2258.333333"},
    });
}

TEST(CompilerQuery, SetOperations) {
    runCases({
        {"select deptno from dept minus select deptno from emp", "30"},
        {"select deptno from dept intersect select deptno from emp order by 1 desc", "20;10"},
        {"select job from emp where deptno = 10 union select job from emp where deptno = 20 order by job",
         "ANALYST;CLERK;MANAGER;PRESIDENT"},
        {"select 1 from dual union all select 1 from dual", "1;1"},
        {"select ename n from emp where deptno = 10 union select dname from dept where deptno = 30 order by N", "CLARK;KING;SALES"},
        {"(select deptno from dept) minus (select deptno from emp where deptno = 10 union select 20 from dual)", "30"},
        {"select * from (select ename from emp order by sal desc) where rownum <= 2", "KING;SCOTT"},
    });
}

TEST(CompilerQuery, RownumLimitsInScanOrder) {
    runCases({
        {"select ename from emp where rownum = 1", "KING"},
        {"select ename from emp where rownum <= 2", "KING;JONES"},
        {"select ename from emp where rownum < 3 and deptno = 20", "JONES;SCOTT"},
        {"select ename from emp where rownum < 4 order by ename", "CLARK;JONES;KING"},
        {"select ename from emp where rownum = 2", ""},
        {"select rownum, ename from emp where deptno = 10", "1|KING;2|CLARK"},
    });
}

TEST(CompilerQuery, ConnectByWalksTheTreeDepthFirst) {
    runCases({
        {"select level, operation from plan start with id = 0 connect by prior id = parent_id",
         "1|SELECT;2|JOIN;3|SCAN;3|INDEX;2|SORT"},
        {"select lpad(' ', 2*(level-1)) || operation from plan where id > 0 start with parent_id is null "
         "connect by prior id = parent_id order by id",
         "  JOIN;    SCAN;    INDEX;  SORT"},
        {"select lpad(' ', 2*level) || operation from plan start with id = 0 connect by prior id = parent_id",
         "  SELECT;    JOIN;      SCAN;      INDEX;    SORT"},
        {"select level, operation from plan start with id = 0 connect by prior id = parent_id and level <= 2",
         "1|SELECT;2|JOIN;2|SORT"},
        {"select operation from plan start with id = 1 connect by prior id = parent_id", "JOIN;SCAN;INDEX"},
        {"select count(*) from plan connect by prior id = parent_id", "11"},
    });
}

TEST(CompilerQuery, ConnectByLevelWithoutPriorGeneratesRows) {
    runCases({
        {"select level from dual connect by level <= 2", "1;2"},
        {"select level from dual connect by level <= 5", "1;2;3;4;5"},
        {"select level from dual connect by level < 1", "1"},
        {"select level from dual where rownum <= 3 connect by level <= 10", "1;2;3"},
        {"select level from dual where rownum <= 3 connect by level <= 10 order by level desc", "3;2;1"},
        {"select count(*) from dual connect by level <= 100", "100"},
        {"select deptno, level from dept start with deptno = 10 connect by level <= 2", "10|1;10|2;20|2;30|2"},
        // depth first, as Oracle walks
        {"select deptno, level from dept start with deptno = 10 connect by level <= 3",
         "10|1;10|2;10|3;20|3;30|3;20|2;10|3;20|3;30|3;30|2;10|3;20|3;30|3"},
        {"select count(*) from dept connect by level <= 2", "12"},
        {"select level, count(*) from dept connect by level <= 3 group by level order by 1", "1|3;2|9;3|27"},
        // Each level over DUAL costs the same, so large counts are cheap.
        {"select count(*), max(level) from dual connect by level <= 200000", "200000|200000"},
        {"select level from dual connect by level <= 200000 minus select level from dual connect by level <= 199997",
         "199998;199999;200000"},
    });
}

TEST(CompilerQuery, OracleExpressionSemantics) {
    runCases({
        {"select 'a' || null || 'b' from dual", "ab"},
        {"select 7 / 2, 6 / 3 from dual", "3.5|2"},
        {"select -sal + 1 from emp where empno = 7369", "-799"},
        {"select decode(deptno, null, 'none', 10, 'ten', 'other') from emp where empno in (7900, 7839, 7788) order by empno",
         "other;ten;none"},
        {"select nvl(mgr, 0), nvl2(mgr, 'y', 'n') from emp where empno = 7839", "0|n"},
        {"select case when sal > 3000 then 'high' when sal > 1000 then 'mid' else 'low' end from emp where empno = 7566", "mid"},
        {"select case job when 'CLERK' then 1 else 2 end from emp where empno = 7369", "1"},
        {"select ename from emp where '' is null and empno = 7369", "SMITH"},
        {"select ename from emp where empno = '7369'", "SMITH"},
        {"select ename from emp where hiredate = '17.11.1981'", "KING"},
        {"select to_char(hiredate, 'DD.MM.YYYY') from emp where empno = 7839", "17.11.1981"},
        {"select hiredate + 1 - hiredate from emp where empno = 7839", "1"},
        {"select substr(ename, 2, 3), length(ename), upper('x'), instr(ename, 'N') from emp where empno = 7566",
         "ONE|5|X|3"},
        {"select user, uid from dual", "PLOM|42"},
        {"select to_char(sysdate, 'YYYY') from dual", "2022"},
        {"select trunc(sal / 3), round(950.5) from emp where empno = 7369", "266|951"},
        {"select count(*) from emp where ename = :name", "0"},
    });
}

TEST(CompilerQuery, RowidsSequencesAndStoredFunctions) {
    runCases({
        {"select rowid, d.* from dept d where deptno = 30", "R101.3|30|SALES|CHICAGO"},
        {"select d.rowid from dept d where d.rowid = 'R101.2'", "R101.2"},
        {"select dname from dept where rowid = 'R101.1'", "ACCOUNTING"},
        {"select seq1.nextval from dual", "1"},
        {"select getsequence('JOB') from dual", "PLOM.GETSEQUENCE(JOB)"},
        {"select plom.pckLogParam.CanUseLargeRB from dual", "PLOM.PCKLOGPARAM.CANUSELARGERB()"},
        {"select pcklogparam.getuser() from dual", "PLOM.PCKLOGPARAM.GETUSER()"},
    });
}

// The panels divide counts by values the tool binds as text or as numbers; both divide as NUMBER.
TEST(CompilerQuery, DividesNumbersBoundAsTextOrAsNumbers) {
    engine::BindSet binds;
    binds.declare("T10", engine::OraType::Varchar2).value = engine::Value::text("10");
    binds.declare("T4", engine::OraType::Varchar2).value = engine::Value::text("4");
    binds.declare("N4", engine::OraType::Number).value = engine::Value::integer(4);
    binds.declare("N3", engine::OraType::Number).value = engine::Value::integer(3);
    runCases({
        {"select :t10/:t4 from dual", "2.5"},
        {"select :t10/:n4 from dual", "2.5"},
        {"select 10/:n4 from dual", "2.5"},
        {"select round(:t10/:n3, 3) from dual", "3.333"},
        {"select to_char(1000000/:t4, '999,999,999') from dual", "     250,000"},
        {"select :t10/0 from dual", "ORA-01476"},
    }, binds);
}

TEST(CompilerQuery, ShapesTheToolSends) {
    engine::BindSet binds;
    binds.declare("LIST", engine::OraType::Varchar2).value = engine::Value::text("KING,SMITH,");
    binds.declare("H", engine::OraType::Varchar2).value = engine::Value::text("12");
    binds.declare("DATUM", engine::OraType::Varchar2).value = engine::Value::text("1.1.1987");
    runCases({
        {"select ename from emp where instr(:list, ename||',')>0 order by 1", "KING;SMITH"},
        {"select /*+ INDEX(emp, pk_emp) */ ename from emp where empno = 7839", "KING"},
        {"select ename from emp where deptno = 10 order by nvl(hiredate,'1.1.2000') desc", "KING;CLARK"},
        {"select (max(hiredate)-min(hiredate))*(24*60*60) from emp where deptno = 10", "13910400"},
        {"select to_char(trunc(sysdate)+:h/24, 'HH24') from dual", "12"},
        {"select ename from emp where hiredate >= :datum", "SCOTT"},
        {"select 'x' from dual where user='PLOM'", "x"},
        {"select count(*) from emp where upper(ename) like 'K%' and (:h is null or deptno = 10)", "1"},
        {"select e.*, e.rowid from dept e where deptno = 10", "10|ACCOUNTING|NEW YORK|R101.1"},
        {"select ename from emp where empno = (select max(empno) from emp where job = 'CLERK')", "JAMES"},
    }, binds);
}
