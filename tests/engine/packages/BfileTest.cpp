// Reading the files of a directory object through BFILE locators and DBMS_LOB, as stored code does.
#include "DirectoryTestDatabase.h"

#include <fstream>

namespace engine::testing {
namespace {

// Each test runs in the JANEZ session janez_ against the directory object DOCS, whose files
// write() creates.
class BfileTest : public DirectoryTestDatabase {
protected:
    BfileTest() : DirectoryTestDatabase("kalvendo-bfile-", "DOCS", "docs") {}

    // What the block leaves in :r, or "ORA-nnnnn" for the error it raised.
    std::string run(const std::string& block) {
        BindSet binds;
        binds.declare("R", OraType::Varchar2, 32767);
        try {
            janez_->execute(block, binds);
            return text(binds.find("R")->value);
        } catch (const OraError& e) {
            return "ORA-" + std::to_string(e.code());
        }
    }
};

TEST_F(BfileTest, LoadsAFileIntoClobAndBlobFromTheOffsetsGiven) {
    write("note.txt", "Dober dan, \xC5\xA1ola!");   // UTF-8: one character of two bytes
    // note.txt is 17 bytes but 16 characters, so the CLOB length is 16, d moves from 1 to 17, s
    // from 1 to 18, the BFILE length is 17, and FILEISOPEN gives 1 and then 0 after FILECLOSE,
    // hence the closing "10".
    EXPECT_EQ(run("DECLARE f BFILE := BFILENAME('DOCS', 'note.txt'); c CLOB; d INTEGER := 1; s INTEGER := 1;\n"
                  "  l INTEGER := 0; w INTEGER;\n"
                  "BEGIN DBMS_LOB.CREATETEMPORARY(c, TRUE); DBMS_LOB.FILEOPEN(f, DBMS_LOB.FILE_READONLY);\n"
                  "  DBMS_LOB.LOADCLOBFROMFILE(c, f, DBMS_LOB.LOBMAXSIZE, d, s, DBMS_LOB.DEFAULT_CSID, l, w);\n"
                  "  :r := c || '#' || DBMS_LOB.GETLENGTH(c) || '#' || d || '#' || s || '#' || DBMS_LOB.GETLENGTH(f)\n"
                  "        || '#' || DBMS_LOB.FILEISOPEN(f);\n"
                  "  DBMS_LOB.FILECLOSE(f); :r := :r || DBMS_LOB.FILEISOPEN(f); END;"),
              "Dober dan, \xC5\xA1ola!#16#17#18#17#10");
    // Three bytes from file offset 7, "dan", land at BLOB offset 3, so d ends at 6 and s at 10;
    // the 4-byte SUBSTR from offset 1 is "Dobe".
    EXPECT_EQ(run("DECLARE f BFILE := BFILENAME('DOCS', 'NOTE.TXT'); b BLOB; d INTEGER := 3; s INTEGER := 7;\n"
                  "BEGIN DBMS_LOB.OPEN(f, DBMS_LOB.LOB_READONLY);\n"
                  "  DBMS_LOB.LOADBLOBFROMFILE(b, f, 3, d, s);\n"
                  "  :r := RAWTOHEX(b) || '#' || d || '#' || s || '#' || RAWTOHEX(DBMS_LOB.SUBSTR(f, 4, 1));\n"
                  "  DBMS_LOB.CLOSE(f); END;"),
              "000064616E#6#10#446F6265")
        << "a file found without regard to case, the gap before the offset filled with zero bytes";
    // The amount of 100 goes past the 17-byte file, so the load raises and FILECLOSEALL is never
    // reached.
    EXPECT_EQ(run("DECLARE f BFILE := BFILENAME('DOCS', 'note.txt'); b BLOB;\n"
                  "BEGIN DBMS_LOB.FILEOPEN(f); DBMS_LOB.LOADFROMFILE(b, f, 100); DBMS_LOB.FILECLOSEALL; END;"),
              "ORA-22993")
        << "more than the file holds";
}

TEST_F(BfileTest, ReachesOnlyFilesOfItsDirectoryWithReadOnIt) {
    write("a.txt", "x");
    // outside.txt lies in the folder above docs, reachable only through a name with "..".
    std::ofstream(folder_ / "outside.txt") << "secret";
    // SECRET points at the same folder as DOCS, but JANEZ gets no READ on it, so only the grant
    // separates those two cases.
    exec(*sys_, "CREATE DIRECTORY SECRET AS '" + (folder_ / "docs").string() + "'");
    struct Case {
        const char* what;
        const char* directory;
        const char* file;
        const char* result;
    } cases[] = {
        {"a file of the directory", "DOCS", "a.txt", "1"},
        {"a file it lacks", "DOCS", "b.txt", "0"},
        {"a name that climbs out", "DOCS", "../outside.txt", "0"},
        {"a directory without READ", "SECRET", "a.txt", "ORA-22286"},
        {"a directory that is not there", "NOWHERE", "a.txt", "ORA-22285"},
    };
    // FILEEXISTS answers 1 or 0 for a readable directory and raises for a missing or unreadable
    // one.
    for (const Case& c : cases)
        EXPECT_EQ(run(std::string("BEGIN :r := DBMS_LOB.FILEEXISTS(BFILENAME('") + c.directory + "', '" + c.file + "')); END;"),
                  c.result)
            << c.what;
    // Where FILEEXISTS only answers 0 for the climbing name, opening it raises.
    EXPECT_EQ(run("DECLARE f BFILE := BFILENAME('DOCS', '../outside.txt'); BEGIN DBMS_LOB.FILEOPEN(f); END;"), "ORA-22288");
}

TEST_F(BfileTest, AFileOpenedInOneSessionIsNotOpenInAnother) {
    write("a.txt", "abc");
    // The file stays open in janez_'s session after the block ends.
    EXPECT_EQ(run("DECLARE f BFILE := BFILENAME('DOCS', 'a.txt'); BEGIN DBMS_LOB.FILEOPEN(f); :r := DBMS_LOB.FILEISOPEN(f); END;"), "1");
    // A second session of the same user keeps its own set of open files.
    auto other = logon("JANEZ", "JANEZ");
    BindSet binds;
    binds.declare("R", OraType::Varchar2, 10);
    other->execute("BEGIN :r := DBMS_LOB.FILEISOPEN(BFILENAME('DOCS', 'a.txt')); END;", binds);
    EXPECT_EQ(text(binds.find("R")->value), "0");
    // janez_ still has a.txt open; of the 10 bytes asked for from offset 2, only "bc" exists, so a
    // drops to 2 and the result is 6263 followed by 2.
    EXPECT_EQ(run("DECLARE b BLOB; a INTEGER := 10; BEGIN DBMS_LOB.READ(BFILENAME('DOCS', 'a.txt'), a, 2, b); :r := RAWTOHEX(b) || a; END;"),
              "62632");
}

} // namespace
} // namespace engine::testing
