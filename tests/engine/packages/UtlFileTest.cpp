// Directory objects and reading server files through UTL_FILE, as stored code and blocks use them.
#include "DirectoryTestDatabase.h"

namespace engine::testing {
namespace {

class UtlFileTest : public DirectoryTestDatabase {
protected:
    // LOGS is the directory object DirectoryTestDatabase creates and on which it grants JANEZ
    // READ. It points at the folder "logs" under the test's folder, which is where write() puts
    // each file.
    UtlFileTest() : DirectoryTestDatabase("kalvendo-utlfile-", "LOGS", "logs") {}

    // Every line of the file joined by '|', or "ORA-nnnnn" for the error reading it raised.
    std::string readAll(Session& session, const std::string& directory, const std::string& name,
                        const std::string& lineSize = "1024") {
        BindSet binds;
        // R gets room for 32767 characters because the block appends every line to it, starting
        // from NULL.
        binds.declare("R", OraType::Varchar2, 32767);
        binds.declare("D", OraType::Varchar2).value = Value::text(directory);
        binds.declare("F", OraType::Varchar2).value = Value::text(name);
        try {
            // GET_LINE runs until it raises NO_DATA_FOUND. The CASE gives NULL before the first
            // line, so no '|' leads. "a\r\n\r\nb" gives "a", then "a|" (the empty line is NULL),
            // then "a||b". After FCLOSE, '#closed' or '#open' is appended, so every expected
            // string also checks the close. An empty file leaves :r NULL, which NVL turns into
            // '(empty)'. lineSize is spliced in as FOPEN's max_linesize.
            session.execute("DECLARE fd UTL_FILE.FILE_TYPE; s VARCHAR2(32767); n PLS_INTEGER := 0;\n"
                            "BEGIN fd := UTL_FILE.FOPEN(:d, :f, 'R', " + lineSize + ");\n"
                            "  LOOP BEGIN UTL_FILE.GET_LINE(fd, s); EXCEPTION WHEN NO_DATA_FOUND THEN EXIT; END;\n"
                            "    :r := CASE WHEN n > 0 THEN :r || '|' END || s; n := n + 1; END LOOP;\n"
                            "  UTL_FILE.FCLOSE(fd); :r := NVL(:r, '(empty)') || '#' || CASE WHEN UTL_FILE.IS_OPEN(fd) THEN 'open' ELSE 'closed' END;\n"
                            "END;",
                            binds);
            return text(binds.find("R")->value);
        } catch (const OraError& e) {
            // Only ORA-03001 keeps its message after a blank. Every other error comes back as its
            // bare code, which is what the cases compare.
            return "ORA-" + std::to_string(e.code()) + (e.code() == 3001 ? std::string(" ") + e.what() : std::string());
        }
    }
};

TEST_F(UtlFileTest, ReadsLinesAsTheyAreWritten) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string lines;
    } cases[] = {
        {"CR LF ends a line, LF alone too", "first\r\nsecond\nthird\r\n", "first|second|third#closed"},
        {"an empty line and a last line without its break", "a\r\n\r\nb", "a||b#closed"},
        {"an empty file has no line", "", "(empty)#closed"},
        {"Windows-1250 without a byte-order mark", "\x8A" "ah \xE8" "rka\r\n", "Šah črka#closed"},
        {"UTF-8 after its byte-order mark", "\xEF\xBB\xBF" "Šah\r\n", "Šah#closed"},
    };
    for (const Case& c : cases) {
        // The ofstream truncates, so each case reads only its own bytes from the one reused
        // case.log.
        write("case.log", c.bytes);
        EXPECT_EQ(readAll(*janez_, "LOGS", "case.log"), c.lines) << c.what;
    }
}

TEST_F(UtlFileTest, RefusesWhatItCannotOpen) {
    // 1025 characters is one more than readAll's default max_linesize of 1024, so reading the file
    // fails with ORA-29284. The same file read with 2000 succeeds further down.
    write("long.log", std::string(1025, 'x') + "\r\n");
    write("ok.log", "x\r\n");
    // SECRET points at the same folder as LOGS but has no grant to JANEZ, so the missing READ is
    // the only difference.
    exec(*sys_, "CREATE DIRECTORY SECRET AS '" + (folder_ / "logs").string() + "'");
    struct Case {
        const char* what;
        const char* directory;
        const char* file;
        const char* error;
    } cases[] = {
        {"a line longer than max_linesize", "LOGS", "long.log", "ORA-29284"},
        {"a missing file", "LOGS", "missing.log", "ORA-29283"},
        {"an unknown directory", "NOWHERE", "ok.log", "ORA-29280"},
        {"a directory without READ", "SECRET", "ok.log", "ORA-29289"},
        {"a name that climbs out", "LOGS", "../db.kdb", "ORA-29288"},
        {"a name with a backslash", "LOGS", "a\\ok.log", "ORA-29288"},
        {"a name with two dots", "LOGS", "..", "ORA-29288"},
    };
    for (const Case& c : cases) EXPECT_EQ(readAll(*janez_, c.directory, c.file), c.error) << c.what;
    EXPECT_EQ(readAll(*janez_, "LOGS", "long.log", "2000"), std::string(1025, 'x') + "#closed");
    // The file on disk is "ok.log". Asking for "OK.LOG" still finds it.
    EXPECT_EQ(readAll(*janez_, "LOGS", "OK.LOG"), "x#closed") << "a file found without regard to case";
}

TEST_F(UtlFileTest, ClosingAHandleNeverOpenedDoesNothingAndWritingIsNotCovered) {
    // FCLOSE on a handle that was never opened, and FCLOSE_ALL, both finish without error.
    EXPECT_EQ(exec(*janez_, "DECLARE fd UTL_FILE.FILE_TYPE; BEGIN UTL_FILE.FCLOSE(fd); UTL_FILE.FCLOSE_ALL; END;"), 0);
    try {
        exec(*janez_, "DECLARE fd UTL_FILE.FILE_TYPE; BEGIN fd := UTL_FILE.FOPEN('LOGS', 'new.log', 'W'); END;");
        // This is reached only if FOPEN in mode 'W' returned a handle instead of raising
        // ORA-03001.
        ADD_FAILURE() << "a write mode opened";
    } catch (const OraError& e) {
        EXPECT_EQ(e.code(), 3001);
    }
}

// Each step depends on the state the previous one left, so the order cannot change.
TEST_F(UtlFileTest, DirectoriesAreListedReplacedGrantedAndDropped) {
    EXPECT_EQ(rows(*janez_, "SELECT owner, directory_name FROM all_directories WHERE directory_name = 'LOGS'"),
              std::vector<std::string>{"SYS|LOGS"});
    // Creating an existing name without OR REPLACE gives ORA-00955. JANEZ, who lacks the privilege
    // to create, gets ORA-01031.
    EXPECT_EQ(errorOf(*sys_, "CREATE DIRECTORY LOGS AS '/tmp'"), 955);
    EXPECT_EQ(errorOf(*janez_, "CREATE DIRECTORY MINE AS '/tmp'"), 1031);
    exec(*sys_, "CREATE OR REPLACE DIRECTORY LOGS AS '/elsewhere'");
    EXPECT_EQ(rows(*sys_, "SELECT directory_path FROM dba_directories WHERE directory_name = 'LOGS'"),
              std::vector<std::string>{"/elsewhere"});
    // After the revoke, LOGS behaves like SECRET above: ORA-29289.
    exec(*sys_, "REVOKE READ ON DIRECTORY LOGS FROM JANEZ");
    write("ok.log", "x\n");
    EXPECT_EQ(readAll(*janez_, "LOGS", "ok.log"), "ORA-29289");
    // EXECUTE is refused on a directory with ORA-22928.
    EXPECT_EQ(errorOf(*sys_, "GRANT EXECUTE ON DIRECTORY LOGS TO JANEZ"), 22928);
    // Once LOGS is dropped, reading through it gives ORA-29280 as for an unknown name, and a
    // second drop gives ORA-04043.
    exec(*sys_, "DROP DIRECTORY LOGS");
    EXPECT_EQ(readAll(*janez_, "LOGS", "ok.log"), "ORA-29280");
    EXPECT_EQ(errorOf(*sys_, "DROP DIRECTORY LOGS"), 4043);
}

TEST_F(UtlFileTest, AHandleLeftOpenClosesWithItsSession) {
    write("ok.log", "x\n");
    BindSet binds;
    binds.declare("H", OraType::Number);
    // The handle leaves the block as a number through :h, still open.
    janez_->execute("DECLARE fd UTL_FILE.FILE_TYPE; BEGIN fd := UTL_FILE.FOPEN('LOGS', 'ok.log', 'R'); :h := fd; END;", binds);
    EXPECT_FALSE(binds.find("H")->value.isNull());
    // Another session does not see it.
    auto other = logon("JANEZ", "JANEZ");
    // The number is spliced into a block of a second JANEZ session. GET_LINE there raises
    // ORA-29282, so the handle is usable only in the session that opened it.
    EXPECT_EQ(errorOf(*other, "DECLARE fd UTL_FILE.FILE_TYPE; s VARCHAR2(10); BEGIN fd := " +
                                  text(binds.find("H")->value) + "; UTL_FILE.GET_LINE(fd, s); END;"),
              29282);
}

} // namespace
} // namespace engine::testing
