// Every compile error of a stored unit in the dictionary, with Oracle's companion rows, in the
// order of their places: procedures, functions, packages, bodies, triggers and forced views.
#include "PlSqlFixture.h"

namespace engine::testing {
namespace {

class CompileErrorListTest : public PlSqlFixture {
protected:
    // Rows come from user_errors for one unit name and type, as "line:position text" in sequence
    // order.
    std::vector<std::string> errors(const std::string& name, const std::string& type) {
        return rows(*plom_, "select line || ':' || position || ' ' || text from user_errors where name = '" + name +
                                "' and type = '" + type + "' order by sequence");
    }
};

// name and type are spelled as user_objects and user_errors hold them. expected lists the rows
// errors() must return for the unit.
struct ErrorCase {
    const char* name;
    const char* type;
    const char* ddl;
    std::vector<std::string> expected;
};

TEST_F(CompileErrorListTest, EveryErrorOfAUnitIsListedInLineAndColumnOrder) {
    // The spec declares a and b. The body case below defines a and c but not b, so its PLS-00323
    // row carries 3:13, the place of b in this spec.
    exec(*plom_, "CREATE OR REPLACE PACKAGE pk_list IS\n  PROCEDURE a;\n  PROCEDURE b(n NUMBER);\nEND;");
    const ErrorCase cases[] = {
        {"P_THREE", "PROCEDURE",
         "CREATE OR REPLACE PROCEDURE p_three IS\n  n NUMBER;\nBEGIN\n  n := nosuch + 1;\n"
         "  SELECT count(*) INTO n FROM no_table;\n  dbms_output.put_line(other);\nEND;",
         {"4:3 PL/SQL: Statement ignored", "4:8 PLS-00201: identifier 'NOSUCH' must be declared",
          "5:3 PL/SQL: SQL Statement ignored", "5:31 PL/SQL: ORA-00942: table or view does not exist",
          "6:3 PL/SQL: Statement ignored", "6:24 PLS-00201: identifier 'OTHER' must be declared"}},
        {"F_TWO", "FUNCTION",
         "CREATE OR REPLACE FUNCTION f_two RETURN NUMBER IS\n  n NUMBER;\n"
         "  PROCEDURE q(a NUMBER) IS BEGIN NULL; END;\nBEGIN\n  q(1, 2);\n  SELECT nocol INTO n FROM dual;\n"
         "  RETURN n;\nEND;",
         {"5:3 PL/SQL: Statement ignored", "5:3 PLS-00306: wrong number or types of arguments in call to 'Q'",
          "6:3 PL/SQL: SQL Statement ignored", "6:10 PL/SQL: ORA-00904: \"NOCOL\": invalid identifier"}},
        {"P_SIGNATURE", "PROCEDURE", "CREATE OR REPLACE PROCEDURE p_signature(a nosuch) IS\nBEGIN\n  NULL;\nEND;",
         {"0:0 PL/SQL: Compilation unit analysis terminated",
          "1:25 PLS-00201: identifier 'NOSUCH' must be declared"}},
        {"PK_SPEC", "PACKAGE",
         "CREATE OR REPLACE PACKAGE pk_spec IS\n  v no_table.col%TYPE;\n  w NUMBER;\n  PROCEDURE x(a nosuch);\nEND;",
         {"2:3 PL/SQL: Item ignored", "2:5 PLS-00201: identifier 'NO_TABLE.COL' must be declared",
          "4:3 PL/SQL: Declaration ignored", "4:17 PLS-00201: identifier 'NOSUCH' must be declared"}},
        {"PK_LIST", "PACKAGE BODY",
         "CREATE OR REPLACE PACKAGE BODY pk_list IS\n  PROCEDURE a IS\n  BEGIN\n    x := 1;\n  END;\n"
         "  PROCEDURE c IS\n    v no_table%ROWTYPE;\n  BEGIN\n    v := NULL;\n  END;\nEND;",
         {"3:13 PLS-00323: subprogram or cursor 'B' is declared in a package specification and must be defined in "
          "the package body",
          "4:5 PL/SQL: Statement ignored", "4:5 PLS-00201: identifier 'X' must be declared",
          "7:5 PL/SQL: Item ignored", "7:7 PLS-00201: identifier 'NO_TABLE' must be declared",
          "9:5 PL/SQL: Statement ignored",
          "9:5 PLS-00320: the declaration of the type of this expression is incomplete or malformed"}},
        {"TR_PLAIN", "TRIGGER",
         "CREATE OR REPLACE TRIGGER tr_plain\n  BEFORE INSERT ON pr107par\n  FOR EACH ROW\nBEGIN\n"
         "  :new.nocolumn := 1;\n  IF 1 THEN\n    NULL;\n  END IF;\nEND;",
         {"2:3 PL/SQL: Statement ignored", "2:3 PLS-00049: bad bind variable 'NEW.NOCOLUMN'",
          "3:3 PL/SQL: Statement ignored", "3:6 PLS-00382: expression is of wrong type"}},
        {"TR_DECLARE", "TRIGGER",
         "CREATE OR REPLACE TRIGGER tr_declare\n  BEFORE INSERT ON pr107par\n  FOR EACH ROW\nDECLARE\n"
         "  n NUMBER;\nBEGIN\n  n := nosuch;\n  FOR r IN (SELECT * FROM no_table) LOOP\n    n := r.a;\n"
         "  END LOOP;\nEND;",
         {"4:3 PL/SQL: Statement ignored", "4:8 PLS-00201: identifier 'NOSUCH' must be declared",
          "5:13 PL/SQL: SQL Statement ignored", "5:27 PL/SQL: ORA-00942: table or view does not exist",
          "6:5 PL/SQL: Statement ignored", "6:10 PLS-00364: loop index variable 'R' use is invalid"}},
        {"V_FORCED", "VIEW", "CREATE OR REPLACE FORCE VIEW v_forced AS SELECT * FROM no_table",
         {"0:0 ORA-00942: table or view does not exist"}},
        {"P_SYNTAX", "PROCEDURE", "CREATE OR REPLACE PROCEDURE p_syntax IS\nBEGIN\n  n := ;\n  x := 1;\nEND;",
         {"3:8 PLS-00103: Encountered the symbol \";\" when expecting one of the following:\n\n"
          "   ( - + case mod new not null <an identifier> <a bind variable> <a number> <a single-quoted string>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // DDL that compiles with errors still succeeds and leaves the unit stored INVALID. errorOf
        // therefore returns 0.
        EXPECT_EQ(errorOf(*plom_, c.ddl), 0) << "success with compilation errors";
        EXPECT_EQ(value(*plom_, std::string("select status from user_objects where object_name = '") + c.name +
                                    "' and object_type = '" + c.type + "'"),
                  "INVALID");
        EXPECT_EQ(errors(c.name, c.type), c.expected);
    }
}

// The steps depend on each other: a view is valid, goes invalid when its table is dropped, is
// valid again after the table returns, and is forced with a bad column.
TEST_F(CompileErrorListTest, AViewRecompiledWithErrorsListsThemAndLosesThemWhenItCompiles) {
    exec(*plom_, "create table t_view (a number)");
    exec(*plom_, "create or replace view v_recompiled as select a from t_view");
    EXPECT_TRUE(errors("V_RECOMPILED", "VIEW").empty());
    exec(*plom_, "drop table t_view");
    // The recompile fails after the table is dropped, and ORA-00942 is recorded at 0:0.
    exec(*plom_, "alter view v_recompiled compile");
    EXPECT_EQ(errors("V_RECOMPILED", "VIEW"), std::vector<std::string>{"0:0 ORA-00942: table or view does not exist"});
    exec(*plom_, "create table t_view (a number)");
    // A successful recompile removes the rows the failed one left.
    exec(*plom_, "alter view v_recompiled compile");
    EXPECT_TRUE(errors("V_RECOMPILED", "VIEW").empty());
    // FORCE creates the view despite the missing column and records ORA-00904.
    exec(*plom_, "create or replace force view v_recompiled as select b from t_view");
    EXPECT_EQ(errors("V_RECOMPILED", "VIEW"),
              std::vector<std::string>{"0:0 ORA-00904: \"B\": invalid identifier"});
    exec(*plom_, "drop view v_recompiled");
    // Dropping the view drops its error rows too.
    EXPECT_EQ(value(*plom_, "select count(*) from user_errors where name = 'V_RECOMPILED'"), "0");
}

TEST_F(CompileErrorListTest, AnAnonymousBlockStillReportsItsFirstErrorNotTheCompanionRow) {
    // A block raises ORA-06550 carrying its first PLS error, for x at 2:3. Neither the companion
    // "Statement ignored" row nor the error for y appears.
    EXPECT_EQ(outcome(*plom_, "BEGIN\n  x := 1;\n  y := 2;\nEND;", {}),
              "ORA-06550: line 2, column 3: | PLS-00201: identifier 'X' must be declared");
}

} // namespace
} // namespace engine::testing
