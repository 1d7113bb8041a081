// Anonymous blocks: control flow, exceptions at each nesting level, cursors, records, calls
// and binds, each case a block with its binds and the outcome the client sees.
#include "PlSqlFixture.h"

namespace engine::testing {
namespace {

class BlockTest : public PlSqlFixture {};

TEST_F(BlockTest, ControlFlowAndBinds) {
    runCases(*plom_, {
        {"empty DECLARE, leading comment, lone CR line ends",
         "-- comment\rDECLARE\rBEGIN\r  :r := 'x';\rEND;", {{"R", OraType::Varchar2, std::nullopt, 10}}, "OK R=x"},
        {"a bind the block does not assign keeps its value",
         "DECLARE cNiz VARCHAR2(100):='*'; BEGIN IF 1 = 0 THEN :cNiz := cNiz; END IF; END;",
         {{"CNIZ", OraType::Varchar2, "before", 100}}, "OK CNIZ=before"},
        {"loops: numeric FOR, REVERSE, WHILE, EXIT WHEN",
         "DECLARE n NUMBER := 0; s VARCHAR2(100); BEGIN\n"
         "  FOR i IN 1..4 LOOP n := n + i; END LOOP;\n"
         "  FOR i IN REVERSE 1..3 LOOP s := s || i; END LOOP;\n"
         "  WHILE n < 100 LOOP n := n * 2; END LOOP;\n"
         "  LOOP n := n - 1; EXIT WHEN n < 150; END LOOP;\n"
         "  :n := n; :s := s;\nEND;",
         {{"N", OraType::Number, std::nullopt}, {"S", OraType::Varchar2, std::nullopt, 20}}, "OK N=149 S=321"},
        {"RETURN leaves an anonymous block",
         "BEGIN :r := 'a'; IF :r = 'a' THEN RETURN; END IF; :r := 'b'; END;",
         {{"R", OraType::Varchar2, std::nullopt, 5}}, "OK R=a"},
        {"ELSIF and NULL logic: NULL = NULL is not true",
         "DECLARE a NUMBER; BEGIN IF a = a THEN :r := 'eq'; ELSIF a IS NULL THEN :r := 'null'; ELSE :r := 'else'; END IF; END;",
         {{"R", OraType::Varchar2, std::nullopt, 5}}, "OK R=null"},
        {"too long for a VARCHAR2(3)",
         "DECLARE v VARCHAR2(3); BEGIN\n  v := 'abcd';\nEND;", {},
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small | ORA-06512: at line 2"},
        {"keywords as names: a parameter named type, a loop variable named row",
         "DECLARE PROCEDURE f_error(type CHAR, cont CHAR) IS BEGIN :r := :r || type || cont; END;\n"
         "BEGIN :r := ''; FOR row IN (SELECT 'x' name FROM dual) LOOP f_error('T', row.name); END LOOP; END;",
         {{"R", OraType::Varchar2, std::nullopt, 20}}, "OK R=Tx"},
    });
}

TEST_F(BlockTest, CompileErrorsHaveLineAndColumn) {
    runCases(*plom_, {
        {"undeclared name", "BEGIN\n  x := 1;\nEND;", {},
         "ORA-06550: line 2, column 3: | PLS-00201: identifier 'X' must be declared"},
        {"unknown table", "DECLARE n NUMBER;\nBEGIN\n  SELECT count(*) INTO n FROM no_such_table;\nEND;", {},
         "ORA-06550: line 3, column 31: | PL/SQL: ORA-00942: table or view does not exist"},
        {"syntax", "BEGIN\n  IF 1 = 1 THEN NULL;\nEND;", {},
         "ORA-06550: line 3, column 4: | PLS-00103: Encountered the symbol \";\" when expecting one of the following: |  |    IF"},
    });
}

TEST_F(BlockTest, ConstantIsNoAssignmentTargetEvenQualifiedByItsBlockLabel) {
    runCases(*plom_, {
        {"plain name", "DECLARE c CONSTANT NUMBER := 1;\nBEGIN\n  c := 2;\nEND;", {},
         "ORA-06550: line 3, column 3: | PLS-00363: expression 'C' cannot be used as an assignment target"},
        {"label.name", "BEGIN\n  <<outer>> DECLARE c CONSTANT NUMBER := 1;\n  BEGIN\n    outer.c := 2;\n  END;\nEND;", {},
         "ORA-06550: line 4, column 5: | PLS-00363: expression 'OUTER.C' cannot be used as an assignment target"},
        {"labelled top-level block", "<<outer>> DECLARE c CONSTANT NUMBER := 1;\nBEGIN\n  outer.c := 2;\nEND;", {},
         "ORA-06550: line 3, column 3: | PLS-00363: expression 'OUTER.C' cannot be used as an assignment target"},
    });
}

TEST_F(BlockTest, ExceptionsAreCaughtAtEachNestingLevel) {
    runCases(*plom_, {
        {"inner handler",
         "DECLARE n NUMBER; BEGIN BEGIN SELECT 1 INTO n FROM dual WHERE 1 = 0; EXCEPTION WHEN NO_DATA_FOUND THEN :r := 'inner'; END; END;",
         {{"R", OraType::Varchar2, std::nullopt, 20}}, "OK R=inner"},
        {"outer handler after an inner one that does not match",
         "DECLARE n NUMBER; BEGIN BEGIN n := 1 / 0; EXCEPTION WHEN NO_DATA_FOUND THEN :r := 'inner'; END;\n"
         "EXCEPTION WHEN ZERO_DIVIDE THEN :r := 'outer ' || SQLCODE; END;",
         {{"R", OraType::Varchar2, std::nullopt, 40}}, "OK R=outer -1476"},
        {"handler of a called subprogram",
         "DECLARE FUNCTION f RETURN VARCHAR2 IS n NUMBER; BEGIN SELECT 1 INTO n FROM all_users; RETURN 'no';\n"
         "EXCEPTION WHEN TOO_MANY_ROWS THEN RETURN 'many'; END; BEGIN :r := f; END;",
         {{"R", OraType::Varchar2, std::nullopt, 20}}, "OK R=many"},
        {"user exception, EXCEPTION_INIT and RAISE_APPLICATION_ERROR",
         "DECLARE e EXCEPTION; d EXCEPTION; PRAGMA EXCEPTION_INIT(d, -20005); BEGIN\n"
         "  BEGIN RAISE e; EXCEPTION WHEN e THEN :r := 'e;'; END;\n"
         "  BEGIN raise_application_error(-20005, 'custom'); EXCEPTION WHEN d THEN :r := :r || SQLERRM; END;\nEND;",
         {{"R", OraType::Varchar2, std::nullopt, 60}}, "OK R=e;ORA-20005: custom"},
        {"re-raised from a handler reaches the client with the stack",
         "BEGIN\n  BEGIN\n    raise_application_error(-20001, 'boom');\n  EXCEPTION WHEN OTHERS THEN\n    RAISE;\n  END;\nEND;", {},
         "ORA-20001: boom | ORA-06512: at line 5"},
        {"unhandled user exception",
         "DECLARE e EXCEPTION; BEGIN\n  RAISE e;\nEND;", {},
         "ORA-06510: PL/SQL: unhandled user-defined exception | ORA-06512: at line 2"},
    });
}

TEST_F(BlockTest, FailedBlockUndoesOnlyItsOwnWork) {
    exec(*plom_, "create table t_undo (n number)");
    exec(*plom_, "insert into t_undo values (1)");
    EXPECT_EQ(outcome(*plom_, "BEGIN\n  INSERT INTO t_undo VALUES (2);\n  INSERT INTO t_undo VALUES ('x');\nEND;", {}),
              "ORA-01722: invalid number | ORA-06512: at line 3");
    EXPECT_EQ(rows(*plom_, "select n from t_undo order by n"), std::vector<std::string>{"1"})
        << "the row inserted before the block stays, the block's own row goes";
    exec(*plom_, "rollback");
    EXPECT_EQ(value(*plom_, "select count(*) from t_undo"), "0");
}

TEST_F(BlockTest, CursorsRecordsAndDml) {
    exec(*plom_, "create table t_src (a number, b varchar2(10))");
    exec(*plom_, "create table t_dst (a number, b varchar2(10))");
    for (int i = 1; i <= 3; ++i)
        exec(*plom_, "insert into t_src values (" + std::to_string(i) + ", 'v" + std::to_string(i) + "')");
    exec(*plom_, "commit");
    runCases(*plom_, {
        {"rows of a cursor are fixed at OPEN",
         "DECLARE CURSOR c IS SELECT a FROM t_src; n NUMBER := 0; v NUMBER; BEGIN OPEN c; DELETE FROM t_src;\n"
         "  LOOP FETCH c INTO v; EXIT WHEN c%NOTFOUND; n := n + 1; END LOOP; CLOSE c; ROLLBACK; :n := n; END;",
         {{"N", OraType::Number, std::nullopt}}, "OK N=3"},
        {"cursor FOR over an inline query and a %ROWTYPE record insert",
         "DECLARE r t_src%ROWTYPE; BEGIN FOR x IN (SELECT a, b FROM t_src ORDER BY a) LOOP\n"
         "  r.a := x.a * 10; r.b := x.b; INSERT INTO t_dst VALUES r; END LOOP; :n := SQL%ROWCOUNT; END;",
         {{"N", OraType::Number, std::nullopt}}, "OK N=1"},
        {"parameterised cursor FOR UPDATE with WHERE CURRENT OF",
         "DECLARE CURSOR c(pMin NUMBER) IS SELECT a, b FROM t_dst WHERE a >= pMin FOR UPDATE; r c%ROWTYPE; BEGIN\n"
         "  OPEN c(20); LOOP FETCH c INTO r; EXIT WHEN c%NOTFOUND; UPDATE t_dst SET b = 'u' || r.a WHERE CURRENT OF c; END LOOP;\n"
         "  :n := c%ROWCOUNT; CLOSE c; END;",
         {{"N", OraType::Number, std::nullopt}}, "OK N=2"},
        {"SELECT INTO more than one row",
         "DECLARE v NUMBER; BEGIN\n  SELECT a INTO v FROM t_src;\nEND;", {},
         "ORA-01422: exact fetch returns more than requested number of rows | ORA-06512: at line 2"},
        {"INSERT RETURNING INTO and EXECUTE IMMEDIATE with USING and INTO",
         "DECLARE v NUMBER; BEGIN INSERT INTO t_src (a, b) VALUES (7, 'r') RETURNING a INTO v;\n"
         "  EXECUTE IMMEDIATE 'SELECT count(*) FROM t_src WHERE a <= :x' INTO :n USING v; :r := v; END;",
         {{"N", OraType::Number, std::nullopt}, {"R", OraType::Number, std::nullopt}}, "OK N=4 R=7"},
    });
    EXPECT_EQ(rows(*plom_, "select a, b from t_dst order by a"),
              (std::vector<std::string>{"10|v1", "20|u20", "30|u30"}));
}

TEST_F(BlockTest, CallsWithNamedPositionalAndOutArguments) {
    runCases(*plom_, {
        {"local procedure with OUT and IN OUT, named and positional",
         "DECLARE PROCEDURE p(a IN NUMBER, b OUT VARCHAR2, c IN OUT NUMBER, d IN NUMBER DEFAULT 5) IS\n"
         "BEGIN b := 'b' || a; c := c + d; END;\n"
         "  x VARCHAR2(10); y NUMBER := 1;\n"
         "BEGIN p(1, x, y); p(c => y, b => x, a => 2, d => 100); :x := x; :y := y; END;",
         {{"X", OraType::Varchar2, std::nullopt, 10}, {"Y", OraType::Number, std::nullopt}}, "OK X=b2 Y=106"},
        {"overloads chosen by argument type",
         "DECLARE FUNCTION f(a NUMBER) RETURN VARCHAR2 IS BEGIN RETURN 'num'; END;\n"
         "FUNCTION f(a BOOLEAN) RETURN VARCHAR2 IS BEGIN RETURN 'bool'; END;\n"
         "BEGIN :r := f(1) || ',' || f(TRUE); END;",
         {{"R", OraType::Varchar2, std::nullopt, 20}}, "OK R=num,bool"},
        {"wrong arguments", "DECLARE PROCEDURE p(a NUMBER) IS BEGIN NULL; END;\nBEGIN\n  p(1, 2);\nEND;", {},
         "ORA-06550: line 3, column 3: | PLS-00306: wrong number or types of arguments in call to 'P'"},
    });
}

TEST_F(BlockTest, StoredCodeByEveryKindOfName) {
    exec(*plom_, "CREATE OR REPLACE PROCEDURE p_out(a IN NUMBER, b OUT VARCHAR2) IS BEGIN b := 'got ' || a; END;");
    exec(*plom_, "grant execute on p_out to public");
    exec(*plom_, "create public synonym p_out_syn for plom.p_out");
    auto system = logon("SYSTEM", "MANAGER");
    const std::vector<BindIn> out = {{"B", OraType::Varchar2, std::nullopt, 20}};
    runCases(*system, {
        {"owner.proc with named arguments", "BEGIN plom.p_out(b => :b, a => 1); END;", out, "OK B=got 1"},
        {"public synonym", "BEGIN p_out_syn(2, :b); END;", out, "OK B=got 2"},
        {"CALL", "CALL plom.p_out(3, :b)", out, "OK B=got 3"},
        {"generated call block: lone CR line ends, named notation, output",
         "-- plom.getSequence\rDECLARE b VARCHAR2(200):='v' ; c CHAR :='x'; n NUMBER :=0;\rbegin\r"
         "dbms_output.put_line( to_char(plom.getSequence(\r        PTABLE=> 'JOB_START_LOG'  )));\rend;",
         {}, "OK out:1"},
    });
}

TEST_F(BlockTest, RefCursorReachesTheClientThroughAnOutBind) {
    BindSet binds;
    binds.declare("CURS", OraType::Cursor);
    plom_->execute("BEGIN OPEN :curs FOR SELECT username FROM isec_users ORDER BY username; END;", binds);
    auto cursor = binds.find("CURS")->cursor;
    ASSERT_TRUE(cursor);
    std::vector<std::string> fetched;
    std::vector<Value> row;
    while (cursor->fetch(row)) fetched.push_back(text(row.at(0)));
    EXPECT_EQ(fetched, rows(*plom_, "select username from isec_users order by username"));
}

} // namespace
} // namespace engine::testing
