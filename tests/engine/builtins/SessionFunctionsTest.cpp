// SYSDATE, USER, UID and USERENV come from the host; session-dependent functions are not deterministic.
#include "SqlFunctionFixture.h"

namespace engine::builtins::testing {

using SessionFunctions = SqlFunctionTest;

TEST_F(SessionFunctions, AnswersComeFromTheHostOfTheSession) {
    // Each answer comes from FixedSessionHost. The lower-case 'sessionid' must still reach the
    // host's "SESSIONID" branch. CLIENT_INFO falls to the host's empty answer, which SQL sees as
    // NULL, and the session id appears as an integer, not as text.
    expectAll({
        {"ORA_TO_CHAR_DATE(ORA_SYSDATE(), 'DD.MM.YYYY HH24:MI:SS')", "'15.03.2026 10:20:30'"},
        {"ORA_USER()", "'PLOM'"},
        {"ORA_UID()", "42"},
        {"ORA_USERENV('sessionid')", "1234"},
        {"ORA_USERENV('TERMINAL')", "'WS-17'"},
        {"ORA_USERENV('CLIENT_INFO')", "NULL"},
    });
    // The clock is a Julian day number, so adding 1 moves it exactly one day; SYSDATE reads the
    // host again on the next call.
    host_.clock += 1;
    EXPECT_EQ(show("ORA_TO_CHAR_DATE(ORA_SYSDATE(), 'DD.MM.YYYY')"), "'16.03.2026'");
}

// SQLite accepts only deterministic functions in an index expression, so the first group must be
// accepted and the second refused.
TEST_F(SessionFunctions, OnlyFunctionsIndependentOfTheSessionMayServeInIndexes) {
    ASSERT_EQ(sqlite3_exec(db_, "CREATE TABLE t(a TEXT, d REAL)", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const char* expression : {"ORA_UPPER(a)", "ORA_SUBSTR(a, 1, 2)", "ORA_TO_CHAR_NUMBER(d, '999')"}) {
        // The index is dropped in the same call so that the name i is free for the next
        // expression.
        const std::string sql = std::string("CREATE INDEX i ON t(") + expression + "); DROP INDEX i;";
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << expression;
    }
    for (const char* expression : {"ORA_TO_DATE(a, 'DD.MM.YYYY')", "ORA_TO_CHAR_DATE(d)", "ORA_LAST_DAY(d)"}) {
        const std::string sql = std::string("CREATE INDEX i ON t(") + expression + ")";
        EXPECT_NE(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << expression;
    }
}

} // namespace engine::builtins::testing
