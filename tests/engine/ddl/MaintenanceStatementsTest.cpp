// Database links, ANALYZE, EXPLAIN PLAN, ALTER INDEX and the executor's dispatch.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

// The bare fixture is used; each test builds its own tables.
class MaintenanceStatementsTest : public DdlTest {};

TEST_F(MaintenanceStatementsTest, HandlesDdlButNotSessionControlOrQueries) {
    const std::pair<const char*, bool> cases[] = {
        {"create table t (a number)", true},
        {"  /* c */ -- x\n grant connect to u", true},
        {"ALTER TABLE t ADD b DATE", true},
        {"alter session set nls_date_format='DD.MM.YYYY'", false},
        {"alter system enable restricted session", false},
        {"create or replace package body p is end;", true},
        {"explain plan for select 1 from dual", true},
        {"truncate table t", true},
        {"select * from t", false},
        {"lock table t in exclusive mode", false},
        {"commit", false},
        {"'unterminated", false},
    };
    // handles is static and decides from the text alone: comments before the keyword are skipped,
    // and session or system control, queries, LOCK, COMMIT and an unterminated quote are all
    // refused.
    for (const auto& [text, expected] : cases) EXPECT_EQ(DdlExecutor::handles(text), expected) << text;
}

TEST_F(MaintenanceStatementsTest, StoredUnitsAreNotYetImplemented) {
    for (const char* text : {"create or replace procedure p is begin null; end;", "drop package p",
                             "alter trigger t disable", "create trigger t before insert on x begin null; end;"}) {
        // Procedures, packages and triggers, whether created, altered or dropped, all give the
        // same ORA-03001 message.
        OraError e = ddlFailure(text);
        EXPECT_EQ(e.message(), "ORA-03001: unimplemented feature: PL/SQL") << text;
    }
}

TEST_F(MaintenanceStatementsTest, UnknownStatementsGetOracleErrors) {
    // Each verb has its own code for an unknown object kind: CREATE 901, DROP 950, ALTER 940.
    EXPECT_EQ(ddlError("create nonsense x"), 901);
    EXPECT_EQ(ddlError("drop nonsense x"), 950);
    EXPECT_EQ(ddlError("alter nonsense x"), 940);
}

TEST_F(MaintenanceStatementsTest, DatabaseLinksAreRecordedAndDropped) {
    ddl("create database link orviaudt.world connect to orvi_audit identified by orvi_audit using 'AUDIT_DB'");
    // OWNER# 10 is PLOM's USER# from the seed; the link name and connect user are stored
    // upper-cased, and the host as quoted.
    EXPECT_EQ(scalar("SELECT \"OWNER#\" || '|' || \"NAME\" || '|' || \"USERID\" || '|' || \"HOST\" FROM \"SYS.LINK$\""),
              "10|ORVIAUDT.WORLD|ORVI_AUDIT|AUDIT_DB");
    // Creating the same name again gives 2011; a public link gives 1031 because the context holds
    // no privilege.
    EXPECT_EQ(ddlError("create database link orviaudt.world using 'x'"), 2011);
    EXPECT_EQ(ddlError("create public database link p using 'x'"), 1031);
    ddl("drop database link orviaudt.world");
    // Once the link is dropped, dropping it again gives 2024.
    EXPECT_EQ(ddlError("drop database link orviaudt.world"), 2024);
}

TEST_F(MaintenanceStatementsTest, AnalyzeValidatesStructureAndAcceptsStatistics) {
    ddl("create table t (a number primary key)");
    sqlite(R"(INSERT INTO "PLOM.T" VALUES (1), (2))");
    ddl("analyze table plom.t validate structure cascade");
    ddl("analyze table t compute statistics");
    ddl("analyze table t estimate statistics sample 10 percent");
    EXPECT_EQ(ddlError("analyze table nosuch validate structure"), 942);
    // No DDL sets CORRUPT_FROM, so it is written directly on every TAB$ row to make the next
    // validation fail with 1498.
    sqlite(R"(UPDATE "SYS.TAB$" SET "CORRUPT_FROM" = 1)");
    EXPECT_EQ(ddlError("analyze table t validate structure cascade"), 1498);
}

TEST_F(MaintenanceStatementsTest, AlterIndexRenamesAndAcceptsRebuild) {
    ddl("create table t (a number)");
    ddl("create index t_a on t (a)");
    // The rebuild options are accepted, with no effect checked; the rename must change the name of
    // the only TYPE# 1 row in OBJ$.
    ddl("alter index t_a rebuild tablespace users storage (initial 1m)");
    ddl("alter index t_a rename to t_a2");
    EXPECT_EQ(scalar("SELECT \"NAME\" FROM \"SYS.OBJ$\" WHERE \"TYPE#\" = 1"), "T_A2");
    EXPECT_EQ(ddlError("alter index nosuch rebuild"), 1418);
}

// T's PK_T gives the join an index to look up through, and U has no index, so it is scanned in
// full.
class ExplainPlanTest : public DdlTest {
protected:
    ExplainPlanTest() {
        ddl("create table plan_table (statement_id varchar2(30), timestamp date, operation varchar2(30), "
            "options varchar2(255), object_owner varchar2(30), object_name varchar2(30), id number, "
            "parent_id number, position number)");
        ddl("create table t (id number constraint pk_t primary key, name varchar2(10))");
        ddl("create table u (t_id number, x number)");
    }
    // A NULL parent_id shows as '-' and missing options or object name as '', so each step reads
    // "id|parent|operation|options|object".
    std::vector<std::string> plan() {
        return rows("SELECT id, coalesce(parent_id, '-'), operation, coalesce(options, ''), coalesce(object_name, '') "
                    "FROM \"PLOM.PLAN_TABLE\" ORDER BY id");
    }
};

TEST_F(ExplainPlanTest, FullScanUnderSelectStatement) {
    ddl("explain plan set statement_id = 'q1' for select * from t where name = 'x'");
    EXPECT_EQ(plan(), (std::vector<std::string>{"0|-|SELECT STATEMENT||", "1|0|TABLE ACCESS|FULL|T"}));
    // statement_id comes from the SET clause, and the timestamp is the context's now() value.
    EXPECT_EQ(scalar("SELECT DISTINCT statement_id || '|' || timestamp FROM \"PLOM.PLAN_TABLE\""), "q1|2460000.5");
}

TEST_F(ExplainPlanTest, IndexLookupAndJoin) {
    ddl("explain plan into plom.plan_table for select t.name, u.x from t, u where u.t_id = t.id order by u.x");
    auto steps = plan();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps[0], "0|-|SELECT STATEMENT||");
    std::string all;
    for (const auto& s : steps) all += s + "\n";
    // The layout of the join's steps is not fixed here; only the first row and the presence of
    // each step are checked.
    EXPECT_NE(all.find("SORT|ORDER BY"), std::string::npos) << all;
    EXPECT_NE(all.find("NESTED LOOPS"), std::string::npos) << all;
    EXPECT_NE(all.find("INDEX|RANGE SCAN|PK_T"), std::string::npos) << all;
    EXPECT_NE(all.find("TABLE ACCESS|FULL|U"), std::string::npos) << all;
}

TEST_F(ExplainPlanTest, DmlPlansNameTheirTarget) {
    ddl("explain plan for delete from u where x = 1");
    auto steps = plan();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], "0|-|DELETE STATEMENT||");
    // The DELETE step names its target table, and the scan sits under it as step 2.
    EXPECT_EQ(steps[1], "1|0|DELETE||U");
    EXPECT_EQ(steps[2], "2|1|TABLE ACCESS|FULL|U");
}

TEST_F(ExplainPlanTest, MissingPlanTableIsReported) {
    // An explicit INTO table that does not exist gives 942, while a missing default plan_table
    // gives 2402.
    EXPECT_EQ(ddlError("explain plan into nosuch for select * from t"), 942);
    ddl("drop table plan_table");
    EXPECT_EQ(ddlError("explain plan for select * from t"), 2402);
}

} // namespace engine::ddl::test
