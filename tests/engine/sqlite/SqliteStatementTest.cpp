// The engine's SQLite statement: what a failure becomes under each policy, and the binds that
// must keep Oracle's meaning ('' is NULL, whole numbers stay integers, a reused statement starts clean).
#include "engine/sqlite/SqliteError.h"
#include "engine/sqlite/SqliteStatement.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

namespace engine::sqlite {
namespace {

// Each test gets its own in-memory database. In it, the trigger aborts any insert of 'bad' with an
// ORA- message, so failures raised inside SQLite can be produced on demand.
class SqliteStatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // A trigger refuses a row with an Oracle message, as the engine's own triggers do.
        execSql(db_, "CREATE TABLE t (x); CREATE TRIGGER t_refuse BEFORE INSERT ON t WHEN new.x = 'bad' "
                     "BEGIN SELECT RAISE(ABORT, 'ORA-20001: refused'); END;");
    }
    void TearDown() override { sqlite3_close(db_); }

    // This returns the OraError that work throws. If nothing is thrown, it records a non-fatal
    // failure and returns code 0, so the caller's comparisons fail as well. Exceptions of any
    // other type are not caught.
    static OraError failureOf(const std::function<void()>& work) {
        try {
            work();
        } catch (const OraError& e) {
            return e;
        }
        ADD_FAILURE() << "expected an OraError";
        return OraError(0, "");
    }

    sqlite3* db_ = nullptr;
};

// Under the default policy, an ORA- error from SQLite passes through with its own number, while
// SQLite's own fault becomes ORA-00600 with [sqlite] and the message as arguments. With
// OnFailure::InternalError, the message names the step or prepare and quotes the statement. A
// failing prepare is raised by the constructor alone. runScript uses its label in place of the
// statement.
TEST_F(SqliteStatementTest, FailureBecomesTheClientErrorOrAnInternalErrorNamingTheStatement) {
    const std::string insert = "INSERT INTO t VALUES (?1)";
    struct Case {
        const char* what;
        std::function<void()> work;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"an ORA- error raised inside SQLite keeps its number",
         [&] { SqliteStatement(db_, insert).bind(1, "bad").run(); }, 20001, "ORA-20001: refused"},
        {"SQLite's own fault is ORA-00600 with its message",
         [&] { SqliteStatement s(db_, "SELEC 1"); }, 600,
         "ORA-00600: internal error code, arguments: [sqlite], [near \"SELEC\": syntax error]"},
        {"while building, a failing step names the statement",
         [&] { SqliteStatement(db_, insert, OnFailure::InternalError).bind(1, "bad").execute(); }, 600,
         "ORA-00600: internal error: step of \"" + insert + "\": ORA-20001: refused"},
        {"while building, a failing prepare names the statement",
         [&] { SqliteStatement s(db_, "SELEC 1", OnFailure::InternalError); }, 600,
         "ORA-00600: internal error: prepare of \"SELEC 1\": near \"SELEC\": syntax error"},
        {"a script names what it was building",
         [&] { runScript(db_, "CREATE TABLE t (y)", "the test table"); }, 600,
         "ORA-00600: internal error: the test table: table t already exists"},
        {"a plain script failure is mapped",
         [&] { execSql(db_, "INSERT INTO t VALUES ('bad')"); }, 20001, "ORA-20001: refused"},
    };
    // SCOPED_TRACE labels every failed expectation with the case's description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OraError error = failureOf(c.work);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.message(), c.message);
    }
}

// An int binds as an integer and a double as a real. An empty std::string and an empty text Value
// both bind as NULL.
TEST_F(SqliteStatementTest, BindsKeepOracleMeaning) {
    SqliteStatement q(db_, "SELECT typeof(?1), typeof(?2), typeof(?3), typeof(?4)");
    q.bind(1, 7).bind(2, std::string()).bind(3, Value::text("")).bind(4, 2.5);
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.text(0), "integer") << "an int is a whole number, not a double";
    EXPECT_EQ(q.text(1), "null") << "'' is NULL";
    EXPECT_EQ(q.text(2), "null");
    EXPECT_EQ(q.text(3), "real");
}

// After execute, the bind is cleared, so the second insert adds a NULL row next to the 5.
// queryInteger resets the statement, which is why the same count reads 1 twice.
TEST_F(SqliteStatementTest, ExecuteAndQueryIntegerLeaveTheStatementCleanForTheNextRun) {
    SqliteStatement insert(db_, "INSERT INTO t VALUES (?1)");
    insert.bind(1, 5).execute();
    insert.execute();   // the bind was cleared: this row is NULL
    SqliteStatement count(db_, "SELECT count(*) FROM t WHERE x IS NULL");
    EXPECT_EQ(count.queryInteger(-1), 1);
    EXPECT_EQ(count.queryInteger(-1), 1) << "reset after the first read";

    SqliteStatement sum(db_, "SELECT sum(x) FROM t WHERE x = ?1");
    EXPECT_EQ(sum.bind(1, 5).queryInteger(-1), 5);
    // With the bind cleared, x = NULL matches no row. sum() over no rows is NULL, which reads as
    // the fallback -1.
    EXPECT_EQ(sum.queryInteger(-1), -1) << "the bind was cleared, and NULL reads as the fallback";
    SqliteStatement none(db_, "SELECT x FROM t WHERE 0");
    // A query that yields no row at all also returns the fallback.
    EXPECT_EQ(none.queryInteger(42), 42);
}

} // namespace
} // namespace engine::sqlite
