// The statements the server answers itself, statement classification, and PL/SQL's absence.
#include "ServerFixture.h"

#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"

using namespace engine;
using namespace engine::testing;

namespace {

// gtest builds a new fixture object for every test, so each test gets its own session s, logged on
// after the base SetUp has run.
class SessionControl : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        s = logon("plom", "plom");
    }
    // Destroying this pointer ends the session, which rolls back whatever it left uncommitted, as
    // the logoff test in the transaction tests shows.
    std::unique_ptr<Session> s;
};

// classify is static and reads only the text. It skips blanks, CR/LF, and both comment styles. An
// opening parenthesis counts as a query. A CREATE of a procedure is Ddl, not PlSql. After ALTER,
// the next word decides: table gives Ddl, while session and system give Other. The empty text is
// Other.
TEST_F(SessionControl, ClassifiesByTheFirstWordsAfterBlanksAndComments) {
    struct Case {
        const char* text;
        StatementKind kind;
    } cases[] = {
        {"  select 1 from dual", StatementKind::Query},
        {"-- note\n/* more */\nWITH x AS (select 1 from dual) select * from x", StatementKind::Query},
        {"(select 1 from dual) union (select 2 from dual)", StatementKind::Query},
        {"insert into t values (1)", StatementKind::Dml},
        {"delete t", StatementKind::Dml},
        {"declare x number; begin null; end;", StatementKind::PlSql},
        {"\r\nBEGIN null; END;", StatementKind::PlSql},
        {"create or replace procedure p is begin null; end;", StatementKind::Ddl},
        {"alter table t add (x number)", StatementKind::Ddl},
        {"truncate table t", StatementKind::Ddl},
        {"alter session set nls_date_format = 'DD.MM.YYYY'", StatementKind::Other},
        {"alter system set job_queue_processes = 1", StatementKind::Other},
        {"commit", StatementKind::Other},
        {"lock table t in exclusive mode", StatementKind::Other},
        {"", StatementKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(Session::classify(c.text), c.kind) << c.text;
}

// Client commands such as SET and SHOW are not statements here, and the empty text is refused too;
// all of them fail with ORA-00900, and errorOf reports 0 for success.
TEST_F(SessionControl, UnknownStatementsAreInvalidSql) {
    for (const char* text : {"hello world", "set serveroutput on", "", "show errors"})
        EXPECT_EQ(errorOf(*s, text), 900) << text;
}

// The offset counts from 0 to where parsing stopped. In "commit;" the semicolon is at 6, "rollback
// to" ends at 11 where a name is missing, "silly" starts at 16, and the quote that should follow
// an equals sign is at 34.
TEST_F(SessionControl, MalformedControlStatementsFailWithTheirOffset) {
    struct Case {
        const char* text;
        int code;
        int offset;
    } cases[] = {
        {"commit;", 911, 6},
        {"rollback to", 905, 11},
        {"lock table t in silly mode", 905, 16},
        {"alter session set nls_date_format 'x'", 927, 34},
    };
    // ADD_FAILURE rather than FAIL keeps the loop running when a statement wrongly succeeds.
    for (const auto& c : cases) {
        try {
            BindSet binds;
            s->execute(c.text, binds);
            ADD_FAILURE() << c.text;
        } catch (const OraError& e) {
            EXPECT_EQ(e.code(), c.code) << c.text;
            EXPECT_EQ(e.offset(), c.offset) << c.text;
        }
    }
}

TEST_F(SessionControl, NlsDateFormatTakesSingleOrDoubleQuotesAndRefusesBadMasks) {
    EXPECT_EQ(errorOf(*s, "alter session set nls_date_format = \"DD.MM.YYYY HH24:MI\""), 0);
    // Without a mask, to_date uses the session mask just set, so '1.2.2011 10:30' reads as 1
    // February 10:30 and prints as 2011-02-01 10:30.
    EXPECT_EQ(rows(*s, "select to_char(to_date('1.2.2011 10:30'), 'YYYY-MM-DD HH24:MI') from dual"),
              std::vector<std::string>{"2011-02-01 10:30"});
    // XX is not a date element, so the mask is rejected with ORA-01821.
    EXPECT_EQ(errorOf(*s, "alter session set nls_date_format = 'DD.XX.YYYY'"), 1821);
    // A refused mask leaves the previous one in force.
    EXPECT_EQ(rows(*s, "select to_char(to_date('3.4.2012 00:00'), 'DD.MM.YYYY') from dual"),
              std::vector<std::string>{"03.04.2012"});
}

// current_schema changes only how names without an owner resolve: s stays the same user, yet d now
// means the other user's table.
TEST_F(SessionControl, CurrentSchemaResolvesUnqualifiedNames) {
    auto other = logon("direru", "direru");
    exec(*other, "create table d (x number)");
    exec(*other, "insert into d values (7)");
    other->commit();
    exec(*s, "alter session set current_schema = direru");
    EXPECT_EQ(rows(*s, "select x from d"), std::vector<std::string>{"7"});
    // A schema with no such user fails with ORA-01435.
    EXPECT_EQ(errorOf(*s, "alter session set current_schema = nobody"), 1435);
}

// v$parameter reports values as text, so the number 4 set system-wide comes back as the string
// "4".
TEST_F(SessionControl, AlterSystemSetIsSeenInVParameter) {
    exec(*s, "alter system set job_queue_processes = 4");
    EXPECT_EQ(rows(*s, "select value from v$parameter where name = 'job_queue_processes'"),
              std::vector<std::string>{"4"});
}

// The engine is cleared on the database state, not on s. CALL and CREATE PROCEDURE fail with 3001
// as well as the blocks, so the check covers more than the PlSql kind.
TEST_F(SessionControl, PlSqlIsUnimplementedUntilAnEngineIsInstalled) {
    // Opening a database installs the engine; a server without one answers ORA-03001.
    db_->state().setPlSqlEngine(nullptr);
    for (const char* text : {"begin null; end;", "declare x number; begin x := 1; end;", "call p()",
                             "create or replace procedure p is begin null; end;"}) {
        try {
            BindSet binds;
            s->execute(text, binds);
            ADD_FAILURE() << text;
        } catch (const OraError& e) {
            EXPECT_EQ(e.code(), 3001) << text;
        }
    }
}

// Output is kept in the session state once enabled. put without a newline joins the next putLine,
// so "sec" and "ond" read back as one line. getOutputLine returns false when nothing is buffered,
// and after disableOutput new lines are not kept.
TEST_F(SessionControl, ServerOutputBuffersLinesUntilRead) {
    auto& out = s->state().output;
    s->enableOutput(20000);
    out.putLine("first");
    out.put("sec");
    out.putLine("ond");
    std::string line;
    ASSERT_TRUE(s->getOutputLine(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(s->getOutputLine(line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(s->getOutputLine(line));
    s->disableOutput();
    out.putLine("dropped");
    EXPECT_FALSE(s->getOutputLine(line));
}

} // namespace
