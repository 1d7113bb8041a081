// Queries with binds, as the tool sends them (the other query cases are in
// tests/engine/cases/select.case and compiler.case).
#include "CompilerFixture.h"

namespace engine::testing {
namespace {

using CompilerQuery = CompilerFixture;

// The panels divide counts by values the tool binds as text or as numbers; both divide as NUMBER.
TEST_F(CompilerQuery, DividesNumbersBoundAsTextOrAsNumbers) {
    BindSet binds;
    binds.declare("T10", OraType::Varchar2).value = Value::text("10");
    binds.declare("T4", OraType::Varchar2).value = Value::text("4");
    binds.declare("N4", OraType::Number).value = Value::integer(4);
    binds.declare("N3", OraType::Number).value = Value::integer(3);
    const std::pair<const char*, const char*> cases[] = {
        {"select :t10/:t4 from dual", "2.5"},
        {"select :t10/:n4 from dual", "2.5"},
        {"select 10/:n4 from dual", "2.5"},
        {"select round(:t10/:n3, 3) from dual", "3.333"},
        {"select to_char(1000000/:t4, '999,999,999') from dual", "     250,000"},
        {"select :t10/0 from dual", "ORA-01476"},
    };
    for (const auto& [statement, expected] : cases) EXPECT_EQ(run(statement, binds), expected) << statement;
}

TEST_F(CompilerQuery, ShapesTheToolSendsWithBinds) {
    BindSet binds;
    binds.declare("LIST", OraType::Varchar2).value = Value::text("KING,SMITH,");
    binds.declare("H", OraType::Varchar2).value = Value::text("12");
    binds.declare("DATUM", OraType::Varchar2).value = Value::text("1.1.1987");
    const std::pair<const char*, const char*> cases[] = {
        {"select ename from emp where instr(:list, ename||',')>0 order by 1", "KING;SMITH"},
        {"select to_char(trunc(sysdate)+:h/24, 'HH24') from dual", "12"},
        {"select ename from emp where hiredate >= :datum", "SCOTT"},
        {"select count(*) from emp where upper(ename) like 'K%' and (:h is null or deptno = 10)", "1"},
    };
    for (const auto& [statement, expected] : cases) EXPECT_EQ(run(statement, binds), expected) << statement;
}

} // namespace
} // namespace engine::testing
