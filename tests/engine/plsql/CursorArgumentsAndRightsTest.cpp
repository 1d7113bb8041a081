// Cursor parameters given by any expression, invoker's rights, and the tool's pipe procedures
// sendtoPipe and readPipe that the refresh block and its window talk through.
#include "../EngineTestDatabase.h"

namespace engine::testing {
namespace {

// Each test gets a database of its own through the base class, whose constructor takes the folder
// prefix shown; the tests reach sessions only through logon and run statements through exec,
// textResult and errorOf.
class CursorArgumentsAndRightsTest : public EngineTestDatabase {
protected:
    CursorArgumentsAndRightsTest() : EngineTestDatabase("kalvendo-cursorargs-") {}

    // Runs a block that must assign its answer to :r. R is declared as VARCHAR2 with room for 4000
    // characters, and its value is read back through text(), so a block that never sets :r gives
    // whatever text() makes of an unset bind.
    static std::string textResult(Session& s, const std::string& block) {
        BindSet binds;
        binds.declare("R", OraType::Varchar2, 4000);
        s.execute(block, binds);
        return text(binds.find("R")->value);
    }
};

TEST_F(CursorArgumentsAndRightsTest, CursorOpensWithAnyKindOfArgument) {
    auto s = logon("PLOM", "PLOM");
    exec(*s, "CREATE TABLE PLOM.CA_T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(20))");
    exec(*s, "INSERT INTO PLOM.CA_T VALUES (3, 'three')");
    exec(*s, "INSERT INTO PLOM.CA_T VALUES (4, 'four')");
    // One cursor text is shared by the anonymous blocks, the procedure and the package body, so
    // every form of argument reaches the same parameter k; id 3 selects 'three' and id 4 selects
    // 'four'.
    const std::string cursor = "CURSOR c(k NUMBER) IS SELECT name FROM PLOM.CA_T WHERE id = k; ";
    struct Case {
        const char* what;
        std::string declarations, open;
    };
    // Each case gives k the value 3 by a different route: a plain variable, a field of a %ROWTYPE
    // record set before the OPEN, the expression 1 + 2, and named notation k => v. So every case
    // must fetch 'three'.
    const Case cases[] = {
        {"variable", "v NUMBER := 3; ", "OPEN c(v);"},
        {"record field", "r PLOM.CA_T%ROWTYPE; ", "r.id := 3; OPEN c(r.id);"},
        {"expression", "v NUMBER := 1; ", "OPEN c(v + 2);"},
        {"named", "v NUMBER := 3; ", "OPEN c(k => v);"},
    };
    for (const Case& c : cases) {
        // Labels any failed expectation with the case's name, because all four cases run in one
        // test.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textResult(*s, "DECLARE " + cursor + c.declarations + "n VARCHAR2(20); BEGIN " + c.open +
                                     " FETCH c INTO n; CLOSE c; :r := n; END;"),
                  "three");
    }
    // A parameter of a procedure and of a package's procedure, passed on to the cursor.
    exec(*s, "CREATE OR REPLACE PROCEDURE PLOM.CA_P(p NUMBER, r OUT VARCHAR2) IS " + cursor +
                 "BEGIN OPEN c(p); FETCH c INTO r; CLOSE c; END;");
    // CA_P hands its parameter p straight to c(p), so the call with 4 fetches 'four'.
    EXPECT_EQ(textResult(*s, "BEGIN PLOM.CA_P(4, :r); END;"), "four");
    exec(*s, "CREATE OR REPLACE PACKAGE PLOM.CA_PCK IS PROCEDURE get(p NUMBER, r OUT VARCHAR2); END;");
    // Here the cursor is declared at package-body level and opened by a cursor FOR loop with the
    // expression p - 1. Because id is the primary key, the loop assigns r at most once.
    exec(*s, "CREATE OR REPLACE PACKAGE BODY PLOM.CA_PCK IS " + cursor +
                 "PROCEDURE get(p NUMBER, r OUT VARCHAR2) IS BEGIN FOR x IN c(p - 1) LOOP r := x.name; END LOOP; END; END;");
    // get(5) opens c(5 - 1), that is k = 4, so the single row gives 'four'.
    EXPECT_EQ(textResult(*s, "BEGIN PLOM.CA_PCK.get(5, :r); END;"), "four");
}

TEST_F(CursorArgumentsAndRightsTest, InvokersRightsRunWithTheCallersSchema) {
    auto plom = logon("PLOM", "PLOM");
    // Creates two procedures that differ only in their AUTHID clause, CA_WHO_DEFINER and
    // CA_WHO_CURRENT_USER. Each reports the schema it runs in.
    for (const char* rights : {"DEFINER", "CURRENT_USER"}) {
        exec(*plom, std::string("CREATE OR REPLACE PROCEDURE PLOM.CA_WHO_") + rights + "(r OUT VARCHAR2) AUTHID " + rights +
                        " IS BEGIN SELECT SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') INTO r FROM dual; END;");
        // The grants to PUBLIC let ADMIN call PLOM's units below; without them the calls would
        // fail before any rights mode mattered.
        exec(*plom, std::string("GRANT EXECUTE ON PLOM.CA_WHO_") + rights + " TO PUBLIC");
    }
    // AUTHID is given on the package specification only; the body inherits it, which the third
    // expectation checks.
    exec(*plom, "CREATE OR REPLACE PACKAGE PLOM.CA_WHO AUTHID CURRENT_USER IS PROCEDURE get(r OUT VARCHAR2); END;");
    exec(*plom, "CREATE OR REPLACE PACKAGE BODY PLOM.CA_WHO IS "
                "PROCEDURE get(r OUT VARCHAR2) IS BEGIN SELECT SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') INTO r FROM dual; END; END;");
    exec(*plom, "GRANT EXECUTE ON PLOM.CA_WHO TO PUBLIC");
    auto admin = logon("ADMIN", "ADMIN");
    // A definer's-rights unit runs in its owner's schema even when ADMIN calls it. The
    // invoker's-rights procedure and package both report the caller.
    EXPECT_EQ(textResult(*admin, "BEGIN PLOM.CA_WHO_DEFINER(:r); END;"), "PLOM");
    EXPECT_EQ(textResult(*admin, "BEGIN PLOM.CA_WHO_CURRENT_USER(:r); END;"), "ADMIN");
    EXPECT_EQ(textResult(*admin, "BEGIN PLOM.CA_WHO.get(:r); END;"), "ADMIN");
}

TEST_F(CursorArgumentsAndRightsTest, PipeProceduresCarryTextsOnTheCallersPrivatePipe) {
    // Two sessions of the same user: the pipe one of them creates must be readable from the other.
    auto sender = logon("PLOM", "PLOM");
    auto reader = logon("PLOM", "PLOM");
    // The order matters. The pipe is created with size 20000 and purged. The buffer is reset, and
    // send_message then sends an empty message before sendtoPipe sends the text. The reader
    // therefore sees an empty message first.
    exec(*sender, "DECLARE p INTEGER; rt INTEGER; BEGIN p := dbms_pipe.create_pipe('REFRESH', 20000); "
                  "dbms_pipe.purge('REFRESH'); dbms_pipe.reset_buffer; rt := dbms_pipe.send_message('REFRESH'); "
                  "sendtoPipe('REFRESH', ' ?S101?U0?I101?'); END;");
    // The wait argument 0 makes readPipe return at once with an empty answer when nothing is
    // queued, as the third read shows.
    const std::string read = "BEGIN readPipe('REFRESH', 0, :r); END;";
    EXPECT_EQ(textResult(*reader, read), "");   // the empty opening message
    EXPECT_EQ(textResult(*reader, read), " ?S101?U0?I101?");
    EXPECT_EQ(textResult(*reader, read), "");   // nothing more: the wait times out
    // The pipe is private to PLOM: another user's call, running with its own rights, is refused.
    auto admin = logon("ADMIN", "ADMIN");
    // errorOf yields the ORA code of the failure. readPipe runs with ADMIN's rights here, so
    // PLOM's pipe is refused with the code shown.
    EXPECT_EQ(errorOf(*admin, "DECLARE t VARCHAR2(100); BEGIN readPipe('REFRESH', 0, t); END;"), 23322);
}

} // namespace
} // namespace engine::testing
