// What a compiled statement tells the server besides its SQL: result columns, locks, links,
// parameters, and the binds PL/SQL variables become.
#include "CompilerFixture.h"

#include "engine/sql/Compiler.h"
#include "engine/sql/NameScope.h"

namespace engine::testing {
namespace {

using CompilerDescribe = CompilerFixture;

TEST_F(CompilerDescribe, NamesAndTypesResultColumnsAsOracleDoes) {
    auto c = compile("select e.empno, ename nm, \"x\".dname \"Dept\", count(*), sal*2, hiredate+1, 'ab', e.rowid "
                     "from emp e, dept \"x\" where e.deptno = \"x\".deptno group by e.empno, ename, \"x\".dname, sal, hiredate, e.rowid");
    ASSERT_EQ(c->columns.size(), 8u);
    struct Expected { const char* name; OraType type; int size; int precision; int scale; bool nullable; };
    const Expected expected[] = {
        {"EMPNO", OraType::Number, 22, 4, 0, false}, {"NM", OraType::Varchar2, 10, 0, 0, true},
        {"Dept", OraType::Varchar2, 14, 0, 0, true}, {"COUNT(*)", OraType::Number, 22, 0, 0, true},
        {"SAL*2", OraType::Number, 22, 0, 0, true}, {"HIREDATE+1", OraType::Date, 7, 0, 0, true},
        {"'AB'", OraType::Char, 2, 0, 0, true}, {"ROWID", OraType::Rowid, 18, 0, 0, true},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(c->columns[i].name, expected[i].name);
        EXPECT_EQ(c->columns[i].type, expected[i].type);
        EXPECT_EQ(c->columns[i].size, expected[i].size);
        EXPECT_EQ(c->columns[i].precision, expected[i].precision);
        EXPECT_EQ(c->columns[i].scale, expected[i].scale);
        EXPECT_EQ(c->columns[i].nullable, expected[i].nullable);
    }
}

TEST_F(CompilerDescribe, ForUpdateCarriesHiddenRowidsOfLockedTables) {
    auto c = compile("select e.ename, d.dname from emp e, dept d where e.deptno = d.deptno for update of e.sal nowait");
    EXPECT_TRUE(c->forUpdate);
    EXPECT_TRUE(c->nowait);
    ASSERT_EQ(c->lockRowidColumns.size(), 1u);
    EXPECT_EQ(c->lockRowidColumns[0].second, 2);
    EXPECT_EQ(c->columns.size(), 2u);
}

TEST_F(CompilerDescribe, RecordsLinksAndReferencedObjects) {
    // The seeded link's host leads back to this database.
    server_->setLinkResolver([this](const std::string& host) { return host == "DEMO" ? file("db.kdb") : std::string(); });
    auto c = compile("select count(*) from all_objects@orviaudt a, emp where a.owner = 'X'");
    EXPECT_EQ(c->links, (std::vector<std::string>{"ORVIAUDT"}));
    EXPECT_EQ(c->referencedObjects.size(), 2u);
}

TEST_F(CompilerDescribe, PlainColumnComparisonsStayPlainForIndexes) {
    BindSet binds;
    binds.declare("N", OraType::Number);
    auto c = compile("select ename from emp where empno = :n and ename = 'KING' and deptno = '10'", binds);
    EXPECT_NE(c->sqliteSql.find("\"EMPNO\" = ?1)"), std::string::npos) << c->sqliteSql;
    EXPECT_NE(c->sqliteSql.find("\"ENAME\" = 'KING')"), std::string::npos) << c->sqliteSql;
    EXPECT_NE(c->sqliteSql.find("\"DEPTNO\" = 10)"), std::string::npos) << c->sqliteSql;
}

TEST_F(CompilerDescribe, TextBindsConvertWhereTheColumnIsANumberOrDate) {
    BindSet binds;
    binds.declare("N", OraType::Varchar2).value = Value::text("7839");
    binds.declare("D", OraType::Varchar2).value = Value::text("01.01.1981");
    EXPECT_EQ(run("select ename from emp where empno = :n", binds), "KING");
    EXPECT_EQ(run("select count(*) from emp where hiredate < :d", binds), "1");
    binds.find("N")->value = Value::text("x");
    EXPECT_EQ(run("select ename from emp where empno = :n", binds), "ORA-01722");
}

TEST_F(CompilerDescribe, EmptyBindIsNull) {
    BindSet binds;
    binds.declare("UPOR", OraType::Varchar2).value = Value::text("");
    EXPECT_EQ(run("select count(*) from emp where (:upor is null or ename = :upor)", binds), "6");
}

// PL/SQL's view of the compiler: its variables become binds named after them.
class VariablesAsBinds : public sql::NameScope {
public:
    std::optional<sql::ScopedName> resolve(const std::vector<std::string>& parts) override {
        if (parts.size() == 1 && parts[0] == "V_DEPT") return sql::ScopedName{"V_DEPT", OraType::Number};
        return std::nullopt;
    }
};

TEST_F(CompilerDescribe, NameScopeTurnsUnknownNamesIntoBinds) {
    server::StatementLock lock(db_->state(), &plom->state());
    auto schema = lookup();
    VariablesAsBinds variables;
    sql::Compiler compiler(schema, {});
    compiler.setNameScope(&variables);
    auto c = compiler.compile("select ename from emp where deptno = v_dept and empno > 0", {});
    ASSERT_EQ(c.parameters.size(), 1u);
    EXPECT_EQ(c.parameters[0].bindName, "V_DEPT");
    EXPECT_THROW(compiler.compile("select ename from emp where deptno = v_other", {}), OraError);
}

TEST_F(CompilerDescribe, CheckConditionsUseTheRowAlias) {
    server::StatementLock lock(db_->state(), &plom->state());
    auto schema = lookup();
    sql::Compiler compiler(schema, {});
    auto dept = schema.findObject("PLOM", "DEPT");
    ASSERT_TRUE(dept.has_value());
    EXPECT_EQ(compiler.compileCondition("deptno between 1 and 99 and loc is not null", *dept, "NEW"),
              "((\"NEW\".\"DEPTNO\" BETWEEN 1 AND 99) AND (\"NEW\".\"LOC\" IS NOT NULL))");
    EXPECT_THROW(compiler.compileCondition("nope > 1", *dept, "NEW"), OraError);
}

} // namespace
} // namespace engine::testing
