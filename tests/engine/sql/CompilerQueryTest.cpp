// Queries that need this fixture: its row ids, its stand-ins for stored functions, and binds (the
// other query cases are in tests/engine/cases/select.case).
#include "SqlCase.h"

using engine::sql::testing::runCases;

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
