// DML compiled for the server: its target and its RETURNING binds (the rest of DML is in
// tests/engine/cases/dml.case and compiler.case).
#include "CompilerFixture.h"

namespace engine::testing {
namespace {

using CompilerDml = CompilerFixture;

TEST_F(CompilerDml, ReportsTargetAndReturningBinds) {
    auto compiled = compile("update dept set loc = :loc where deptno = :d returning dname, rowid into :name, :rid");
    ASSERT_TRUE(compiled->targetObject.has_value());
    EXPECT_EQ(compiled->verb, sql::Verb::Update);
    EXPECT_EQ(compiled->returningInto, (std::vector<std::string>{"NAME", "RID"}));
    ASSERT_EQ(compiled->parameters.size(), 2u);
    EXPECT_EQ(compiled->parameters[0].bindName, "LOC");
    EXPECT_EQ(compiled->parameters[1].bindName, "D");
}

TEST_F(CompilerDml, InsertReturnsIntoABind) {
    BindSet binds;
    binds.declare("N", OraType::Number);
    EXPECT_EQ(plom->execute("insert into plom.dept d (deptno) values (70) returning deptno into :n", binds).rowsProcessed, 1);
    EXPECT_EQ(builtins::numberToText(binds.find("N")->value), "70");
    BindSet none;
    EXPECT_EQ(run("select count(*) from dept", none), "4");
}

} // namespace
} // namespace engine::testing
