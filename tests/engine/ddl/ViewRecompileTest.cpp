// Views compiled again: ALTER VIEW ... COMPILE defines the view anew with its dependencies, and a
// statement that uses an INVALID view compiles it first or fails with ORA-04063.
#include "../plsql/PlSqlFixture.h"

namespace engine::testing {
namespace {

class ViewRecompileTest : public PlSqlFixture {
protected:
    // Reads a view's status through USER_OBJECTS in PLOM's session plom_, so the name must be
    // given in upper case.
    std::string status(const std::string& name) {
        return value(*plom_, "select status from user_objects where object_name = '" + name + "' and object_type = 'VIEW'");
    }
    // Runs a query and returns its OraError message, or "OK" when it succeeds.
    std::string failure(const std::string& sql) {
        try {
            rows(*plom_, sql);
        } catch (const OraError& e) {
            return e.message();
        }
        return "OK";
    }
};

TEST_F(ViewRecompileTest, ViewCompiledAfterItsTableCameBackDependsOnTheNewTable) {
    exec(*plom_, "create table t_v (a number)");
    exec(*plom_, "create view v_v as select a from t_v");
    exec(*plom_, "drop table t_v");
    // Dropping the table leaves the view INVALID. Once recompiled, the view depends on the new
    // T_V: adding a column to it makes the view INVALID again.
    EXPECT_EQ(status("V_V"), "INVALID");
    exec(*plom_, "create table t_v (a number, b number)");
    exec(*plom_, "alter view v_v compile");
    EXPECT_EQ(status("V_V"), "VALID");
    EXPECT_EQ(rows(*plom_, "select referenced_name || ' ' || referenced_type from user_dependencies where name = 'V_V'"),
              std::vector<std::string>{"T_V TABLE"});
    exec(*plom_, "alter table t_v add (c number)");
    EXPECT_EQ(status("V_V"), "INVALID");
}

TEST_F(ViewRecompileTest, ForcedViewCompilesOnceItsTableExistsAndKeepsItsColumnNames) {
    exec(*plom_, "create force view v_f (x) as select a from t_later");
    EXPECT_EQ(status("V_F"), "INVALID");
    // Compiling while the table is still missing raises nothing and leaves the view INVALID.
    exec(*plom_, "alter view v_f compile");
    EXPECT_EQ(status("V_F"), "INVALID") << "altered with compilation errors, no exception";
    exec(*plom_, "create table t_later (a number)");
    exec(*plom_, "insert into t_later values (7)");
    // Once the table exists, compiling makes the view VALID, and its column list keeps the name X.
    exec(*plom_, "alter view v_f compile");
    EXPECT_EQ(status("V_F"), "VALID");
    EXPECT_EQ(value(*plom_, "select x from v_f"), "7");
}

TEST_F(ViewRecompileTest, UsingAnInvalidViewCompilesItOrFailsWithItsErrors) {
    exec(*plom_, "create table t_u (a number)");
    exec(*plom_, "insert into t_u values (1)");
    exec(*plom_, "create view v_u as select a from t_u");
    exec(*plom_, "create view v_top as select a from v_u");
    // Changing T_U invalidates V_U and, through it, V_TOP. The select from V_TOP then compiles
    // both views.
    exec(*plom_, "alter table t_u add (b number)");
    EXPECT_EQ(status("V_U"), "INVALID");
    EXPECT_EQ(status("V_TOP"), "INVALID");
    EXPECT_EQ(value(*plom_, "select a from v_top"), "1") << "both views compiled on the way";
    EXPECT_EQ(status("V_U"), "VALID");
    EXPECT_EQ(status("V_TOP"), "VALID");

    // With T_U gone, each use fails with the error naming its own view, and the views stay
    // INVALID. A forced view that was never valid fails the same way.
    exec(*plom_, "drop table t_u");
    EXPECT_EQ(failure("select * from v_u"), "ORA-04063: view \"PLOM.V_U\" has errors");
    EXPECT_EQ(failure("select * from v_top"), "ORA-04063: view \"PLOM.V_TOP\" has errors");
    EXPECT_EQ(status("V_U"), "INVALID");

    exec(*plom_, "create force view v_never as select a from t_missing");
    EXPECT_EQ(failure("select * from v_never"), "ORA-04063: view \"PLOM.V_NEVER\" has errors");
}

TEST_F(ViewRecompileTest, ViewIsCompiledWithItsOwnersNamesWhoeverUsesIt) {
    auto system = logon("SYSTEM", "MANAGER");
    exec(*plom_, "create table t_o (a number)");
    exec(*plom_, "insert into t_o values (3)");
    exec(*plom_, "create view v_o as select a from t_o");
    exec(*plom_, "alter table t_o add (b number)");
    // SYSTEM's query compiles the invalid view, and t_o still resolves in PLOM's schema.
    EXPECT_EQ(value(*system, "select a from plom.v_o"), "3");
    EXPECT_EQ(status("V_O"), "VALID");
}

} // namespace
} // namespace engine::testing
