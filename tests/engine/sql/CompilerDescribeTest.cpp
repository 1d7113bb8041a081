// What a compiled statement tells the server besides its SQL: result columns, locks, links, parameters.
#include "SqlCase.h"

#include "engine/OraError.h"
#include "engine/sql/NameScope.h"

using engine::OraType;
using engine::sql::testing::SqlTestDatabase;

TEST(CompilerDescribe, NamesAndTypesResultColumnsAsOracleDoes) {
    SqlTestDatabase db;
    auto c = db.compile("select e.empno, ename nm, \"x\".dname \"Dept\", count(*), sal*2, hiredate+1, 'ab', e.rowid "
                        "from emp e, dept \"x\" where e.deptno = \"x\".deptno group by e.empno, ename, \"x\".dname, sal, hiredate, e.rowid");
    ASSERT_EQ(c.columns.size(), 8u);
    struct Expected { const char* name; OraType type; int size; int precision; int scale; bool nullable; };
    const Expected expected[] = {
        {"EMPNO", OraType::Number, 22, 4, 0, false}, {"NM", OraType::Varchar2, 10, 0, 0, true},
        {"Dept", OraType::Varchar2, 14, 0, 0, true}, {"COUNT(*)", OraType::Number, 22, 0, 0, true},
        {"SAL*2", OraType::Number, 22, 0, 0, true}, {"HIREDATE+1", OraType::Date, 7, 0, 0, true},
        {"'AB'", OraType::Char, 2, 0, 0, true}, {"ROWID", OraType::Rowid, 18, 0, 0, true},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(c.columns[i].name, expected[i].name);
        EXPECT_EQ(c.columns[i].type, expected[i].type);
        EXPECT_EQ(c.columns[i].size, expected[i].size);
        EXPECT_EQ(c.columns[i].precision, expected[i].precision);
        EXPECT_EQ(c.columns[i].scale, expected[i].scale);
        EXPECT_EQ(c.columns[i].nullable, expected[i].nullable);
    }
}

TEST(CompilerDescribe, ForUpdateCarriesHiddenRowidsOfLockedTables) {
    SqlTestDatabase db;
    auto c = db.compile("select e.ename, d.dname from emp e, dept d where e.deptno = d.deptno for update of e.sal nowait");
    EXPECT_TRUE(c.forUpdate);
    EXPECT_TRUE(c.nowait);
    ASSERT_EQ(c.lockRowidColumns.size(), 1u);
    EXPECT_EQ(c.lockRowidColumns[0].second, 2);
    EXPECT_EQ(c.columns.size(), 2u);
    EXPECT_EQ(db.run("select ename from emp where empno = 7839 for update"), "KING");
    EXPECT_EQ(db.run("select count(*) from (select ename from emp for update)"), "ORA-03001@44");
}

TEST(CompilerDescribe, RecordsLinksAndReferencedObjects) {
    SqlTestDatabase db;
    auto c = db.compile("select count(*) from all_objects@orviaudt.world a, emp where a.owner = 'X'");
    EXPECT_EQ(c.links, (std::vector<std::string>{"ORVIAUDT.WORLD"}));
    EXPECT_EQ(c.referencedObjects.size(), 2u);
}

TEST(CompilerDescribe, PlainColumnComparisonsStayPlainForIndexes) {
    SqlTestDatabase db;
    engine::BindSet binds;
    binds.declare("N", OraType::Number);
    auto c = db.compile("select ename from emp where empno = :n and ename = 'KING' and deptno = '10'", binds);
    EXPECT_NE(c.sqliteSql.find("(\"EMP\".\"EMPNO\" = ?1)"), std::string::npos) << c.sqliteSql;
    EXPECT_NE(c.sqliteSql.find("(\"EMP\".\"ENAME\" = 'KING')"), std::string::npos) << c.sqliteSql;
    EXPECT_NE(c.sqliteSql.find("(\"EMP\".\"DEPTNO\" = 10)"), std::string::npos) << c.sqliteSql;
}

TEST(CompilerDescribe, TextBindsConvertWhereTheColumnIsANumberOrDate) {
    SqlTestDatabase db;
    engine::BindSet binds;
    binds.declare("N", OraType::Varchar2).value = engine::Value::text("7839");
    binds.declare("D", OraType::Varchar2).value = engine::Value::text("01.01.1981");
    EXPECT_EQ(db.run("select ename from emp where empno = :n", binds), "KING");
    EXPECT_EQ(db.run("select count(*) from emp where hiredate < :d", binds), "1");
    binds.find("N")->value = engine::Value::text("x");
    EXPECT_EQ(db.run("select ename from emp where empno = :n", binds), "ORA-01722");
}

TEST(CompilerDescribe, EmptyBindIsNull) {
    SqlTestDatabase db;
    engine::BindSet binds;
    binds.declare("UPOR", OraType::Varchar2).value = engine::Value::text("");
    EXPECT_EQ(db.run("select count(*) from emp where (:upor is null or ename = :upor)", binds), "6");
}

namespace {

// PL/SQL's view of the compiler: its variables become binds named after them.
class VariablesAsBinds : public engine::sql::NameScope {
public:
    std::optional<engine::sql::ScopedName> resolve(const std::vector<std::string>& parts) override {
        if (parts.size() == 1 && parts[0] == "V_DEPT") return engine::sql::ScopedName{"V_DEPT", OraType::Number};
        return std::nullopt;
    }
};

} // namespace

TEST(CompilerDescribe, NameScopeTurnsUnknownNamesIntoBinds) {
    SqlTestDatabase db;
    VariablesAsBinds variables;
    engine::sql::Compiler compiler(db, {});
    compiler.setNameScope(&variables);
    auto c = compiler.compile("select ename from emp where deptno = v_dept and empno > 0", {});
    ASSERT_EQ(c.parameters.size(), 1u);
    EXPECT_EQ(c.parameters[0].bindName, "V_DEPT");
    EXPECT_THROW(compiler.compile("select ename from emp where deptno = v_other", {}), engine::OraError);
}

TEST(CompilerDescribe, CheckConditionsUseTheRowAlias) {
    SqlTestDatabase db;
    engine::sql::Compiler compiler(db, {});
    auto dept = db.findObject("PLOM", "DEPT");
    ASSERT_TRUE(dept.has_value());
    EXPECT_EQ(compiler.compileCondition("deptno between 1 and 99 and loc is not null", *dept, "NEW"),
              "((\"NEW\".\"DEPTNO\" BETWEEN 1 AND 99) AND (\"NEW\".\"LOC\" IS NOT NULL))");
    EXPECT_THROW(compiler.compileCondition("nope > 1", *dept, "NEW"), engine::OraError);
}
