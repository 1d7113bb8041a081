// CHAR as Oracle keeps it: values stored blank-padded to the column's length, compared blank-padded only between CHAR values and text literals; and a stored unit sent with a script's "/" line.
#include "PlSqlFixture.h"

namespace engine::testing {
namespace {

// Every test starts from one kodi row holding 'AAAAA' in a CHAR(10), a VARCHAR2(10) and a CHAR(5).
class CharSemanticsTest : public PlSqlFixture {
protected:
    void SetUp() override {
        PlSqlFixture::SetUp();
        exec(*plom_, "CREATE TABLE kodi (kodc CHAR(10), kodv VARCHAR2(10), kod5 CHAR(5))");
        exec(*plom_, "INSERT INTO kodi VALUES ('AAAAA', 'AAAAA', 'AAAAA')");
    }
};

TEST_F(CharSemanticsTest, StoredPaddedAndComparedAsOracleDoes) {
    const std::vector<BindIn> varchar2Bind{{"B", OraType::Varchar2, "AAAAA", 10}, {"R", OraType::Number, std::nullopt}};
    // This bind holds 'AAAAA' plus five blanks, ten characters in all, equal to what the CHAR(10)
    // column stores. The plain varchar2Bind lacks the blanks and so matches nothing.
    const std::vector<BindIn> paddedBind{{"B", OraType::Varchar2, "AAAAA     ", 10}, {"R", OraType::Number, std::nullopt}};
    const std::vector<BindIn> result{{"R", OraType::Number, std::nullopt}};
    // The std::string returned by count is a temporary. Its c_str() pointer stays valid until the
    // end of the full expression, which is the runCases call.
    auto count = [](const char* where) { return std::string("BEGIN SELECT count(*) INTO :r FROM kodi WHERE ") + where + "; END;"; };
    runCases(*plom_, {
        {"a CHAR(10) holds ten characters", "BEGIN SELECT length(kodc) INTO :r FROM kodi; END;", result, "OK R=10"},
        {"a text literal compares blank-padded", count("kodc = 'AAAAA'").c_str(), result, "OK R=1"},
        {"a literal with blanks of its own too", count("kodc = 'AAAAA  '").c_str(), result, "OK R=1"},
        {"a literal in a list", count("kodc IN ('X', 'AAAAA')").c_str(), result, "OK R=1"},
        {"rpad to the length gives the stored value", count("kodc = rpad('AAAAA', 10)").c_str(), result, "OK R=1"},
        {"a VARCHAR2 column compares without padding", count("kodc = kodv").c_str(), result, "OK R=0"},
        {"two CHAR columns of different lengths compare blank-padded", count("kodc = kod5").c_str(), result, "OK R=1"},
        {"a VARCHAR2 bind compares without padding", count("kodc = :b").c_str(), varchar2Bind, "OK B=AAAAA R=0"},
        {"a bind that holds the blanks matches", count("kodc = :b").c_str(), paddedBind, "OK B=AAAAA      R=1"},
        {"a VARCHAR2 variable compares without padding",
         "DECLARE v VARCHAR2(10) := 'AAAAA'; BEGIN SELECT count(*) INTO :r FROM kodi WHERE kodc = v; END;", result, "OK R=0"},
        {"a CHAR variable is padded and matches",
         "DECLARE v CHAR(10) := 'AAAAA'; BEGIN SELECT count(*) INTO :r FROM kodi WHERE kodc = v; END;", result, "OK R=1"},
        {"two literals compare blank-padded", "BEGIN SELECT count(*) INTO :r FROM dual WHERE 'a ' = 'a'; END;", result,
         "OK R=1"},
    });
}

TEST_F(CharSemanticsTest, EveryWayOfWritingPads) {
    // 'B' is stored as 'B' plus four blanks in the CHAR(5) column.
    exec(*plom_, "UPDATE kodi SET kod5 = 'B'");
    // kodv || 'C' is 'AAAAAC', padded to ten characters in kodc. kod5 is left NULL, so '[' || NULL
    // || ']' reads '[]'.
    exec(*plom_, "INSERT INTO kodi (kodc, kodv) SELECT kodv || 'C', kodv FROM kodi");
    // A default value is padded as well: 'D' becomes 'D' plus three blanks in CHAR(4).
    exec(*plom_, "CREATE TABLE kodi_def (n NUMBER, kodc CHAR(4) DEFAULT 'D')");
    exec(*plom_, "INSERT INTO kodi_def (n) VALUES (1)");
    EXPECT_EQ(rows(*plom_, "SELECT '[' || kodc || ']', '[' || kod5 || ']' FROM kodi ORDER BY kodc"),
              (std::vector<std::string>{"[AAAAA     ]|[B    ]", "[AAAAAC    ]|[]"}));
    EXPECT_EQ(value(*plom_, "SELECT '[' || kodc || ']' FROM kodi_def"), "[D   ]");
    // 'ABCDEF' has six characters for a CHAR(5) column. It is refused with ORA-12899, not cut to
    // fit.
    EXPECT_EQ(errorOf(*plom_, "INSERT INTO kodi (kod5) VALUES ('ABCDEF')"), 12899) << "padding never cuts";
}

TEST_F(CharSemanticsTest, AStoredUnitSentWithItsSlashLineHasASyntaxError) {
    exec(*plom_, "CREATE OR REPLACE PROCEDURE p_slash IS\nBEGIN\n  NULL;\nEND;\n/");
    EXPECT_EQ(value(*plom_, "SELECT status FROM user_objects WHERE object_name = 'P_SLASH'"), "INVALID");
    // substr keeps only the first 37 characters, the head of the PLS-00103 message.
    EXPECT_EQ(value(*plom_, "SELECT line || ':' || position || ' ' || substr(text, 1, 37) FROM user_errors WHERE name = 'P_SLASH'"),
              "5:1 PLS-00103: Encountered the symbol \"/\"");
}

} // namespace
} // namespace engine::testing
