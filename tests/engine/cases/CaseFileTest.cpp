// The reading of case files: bind lines, sessions and the lines it refuses, each naming its line.
#include "CaseFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine::testing {
namespace {

// The path includes the process id so that test processes running at the same time do not write to
// one file.
class CaseFileTest : public ::testing::Test {
protected:
    std::vector<CaseStep> read(const std::string& text) {
        // Binary mode writes each "\n" as it is. The temporary stream is closed, and so flushed,
        // before the file is read.
        std::ofstream(path_, std::ios::binary) << text;
        return readCaseFile(path_.string());
    }

    // The message of the error reading `text` gives, without the file's path.
    std::string refusal(const std::string& text) {
        try {
            read(text);
            return "read";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            // Everything up to ".case:" is cut, so the result starts with the line number. "read"
            // means the text was accepted.
            return message.substr(message.find(".case:") + 6);
        }
    }

    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("kalvendo-casefile-" + std::to_string(::getpid()) + ".case");
};

TEST_F(CaseFileTest, BindLinesGoWithTheNextStatementOnly) {
    // All six bind lines belong to the first statement. '' gives empty text rather than NULL, and
    // lower-case null gives NULL. The ":R = x" expectation is only stored here, not checked.
    auto steps = read("! bind :r varchar2(20) = 'it''s a ''test'''\n"
                      "! bind :N number = -1.5\n"
                      "! bind :d date = '2024-03-02 10:20:30'\n"
                      "! bind :c CURSOR\n"
                      "! bind :e char(3) = ''\n"
                      "! bind :z number = null\n"
                      "BEGIN NULL; END;\n/\n-> :R = x\n"
                      "SELECT 1 FROM dual\n/\n");
    ASSERT_EQ(steps.size(), 2u);
    const auto& binds = steps[0].binds;
    ASSERT_EQ(binds.size(), 6u);
    EXPECT_EQ(binds[0].name, "R");
    EXPECT_EQ(binds[0].type, OraType::Varchar2);
    EXPECT_EQ(binds[0].size, 20);
    EXPECT_EQ(binds[0].value, "it's a 'test'");
    EXPECT_EQ(binds[1].type, OraType::Number);
    EXPECT_EQ(binds[1].value, "-1.5");
    EXPECT_EQ(binds[2].type, OraType::Date);
    EXPECT_EQ(binds[2].value, "2024-03-02 10:20:30");
    EXPECT_EQ(binds[3].type, OraType::Cursor);
    EXPECT_FALSE(binds[3].value);
    EXPECT_EQ(binds[4].type, OraType::Char);
    EXPECT_EQ(binds[4].value, "");
    EXPECT_FALSE(binds[5].value);
    EXPECT_EQ(steps[0].expected, std::vector<std::string>{":R = x"});
    // The binds were moved into the first statement, so the second statement gets none.
    EXPECT_TRUE(steps[1].binds.empty());
}

TEST_F(CaseFileTest, SessionsByUserNameAndPrivilege) {
    // Besides the four statements, "! logoff" is a step of its own, which makes five. A session
    // name gives a separate key, and a lower-case "as sysdba" is accepted.
    auto steps = read("SELECT 1 FROM dual\n/\n"
                      "@ PLOM/PLOM second\nSELECT 1 FROM dual\n/\n"
                      "@ SYS/CHANGE_ON_INSTALL as sysdba\n! logoff\nSELECT 1 FROM dual\n/\n"
                      "@ JANEZ/JANEZ\nSELECT 1 FROM dual\n/\n");
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].session, "PLOM");
    EXPECT_EQ(steps[1].session, "PLOM second");
    EXPECT_EQ(steps[2].hook, std::vector<std::string>{"logoff"});
    // The hook takes the session of the '@' line before it.
    EXPECT_EQ(steps[2].session, "SYS AS SYSDBA");
    EXPECT_TRUE(steps[3].sysdba);
    EXPECT_EQ(steps[3].user, "SYS");
    EXPECT_EQ(steps[3].password, "CHANGE_ON_INSTALL");
    // An '@' line without AS SYSDBA drops the privilege that the previous line gave.
    EXPECT_FALSE(steps[4].sysdba);
    EXPECT_EQ(steps[4].session, "JANEZ");
}

TEST_F(CaseFileTest, RefusesWhatItCannotReadNamingTheLine) {
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {
        {"! bind :r varchar3\nBEGIN NULL; END;\n/\n", "1: ! bind :NAME TYPE [= VALUE]"},
        {"! bind r number\nBEGIN NULL; END;\n/\n", "1: ! bind :NAME TYPE [= VALUE]"},
        {"! bind :r varchar2(5) = 'open\nBEGIN NULL; END;\n/\n", "1: ! bind :NAME TYPE [= VALUE]"},
        {"! bind :r varchar2(5) = 'a'b'\nBEGIN NULL; END;\n/\n", "1: ! bind :NAME TYPE [= VALUE]"},
        {"! bind :r number = 'x'\nBEGIN NULL; END;\n/\n", "1: ! bind :NAME TYPE [= VALUE]"},
        {"! bind :r number = 1x\nBEGIN NULL; END;\n/\n", "1: ! bind :NAME TYPE [= VALUE]"},
        {"! bind :r varchar2(5) = abc\nBEGIN NULL; END;\n/\n", "1: ! bind :NAME TYPE [= VALUE]"},
        {"! bind :r date = '02.03.2024'\nBEGIN NULL; END;\n/\n", "1: ! bind :NAME TYPE [= VALUE]"},
        {"SELECT 1 FROM dual\n/\n! bind :r number\n", "3: bind without a statement"},
        {"@ PLOM\n", "1: @ USER/PASSWORD [NAME] [AS SYSDBA]"},
        {"@ PLOM/PLOM one two\n", "1: @ USER/PASSWORD [NAME] [AS SYSDBA]"},
        {"-> ok\n", "1: expectation without a statement"},
        {"SELECT 1 FROM dual\n", "1: statement without its closing /"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.text), c.refusal) << c.text;
}

} // namespace
} // namespace engine::testing
