// The dictionary views beneath the engine: every view runs and delivers exactly the columns it
// registers, the session and job views read the server's own tables, and a LONG column
// describes itself as LONG. What the views show through the engine is in
// tests/engine/cases/dictionary.case.
#include "../EngineTestDatabase.h"

#include "engine/TestHooks.h"

#include <sstream>

namespace engine::testing {
namespace {

// Hands the base fixture the prefix it works with.
class DictionaryViews : public EngineTestDatabase {
protected:
    DictionaryViews() : EngineTestDatabase("kalvendo-dict-") {}

    // Runs raw SQL on the SQLite store beneath the engine through the test hooks and returns one
    // string, so each query here is built to give a single value.
    std::string sqlite(const std::string& query) { return db_->testHooks().querySqlite(query); }
    // The names SQLite gives the columns of a table or view, in order, joined by ','.
    std::string actualColumns(const std::string& sqliteName) {
        return sqlite("SELECT group_concat(name, ',') FROM pragma_table_info('" + sqliteName + "')");
    }
    // The columns the dictionary registers for an object, in order, joined by ','.
    std::string registeredColumns(const std::string& objectId) {
        // The inner ORDER BY "COL#" sets the order group_concat joins in, and both helpers use
        // ',', so the two results compare as plain strings.
        return sqlite(R"(SELECT group_concat("NAME", ',') FROM (SELECT "NAME" FROM "SYS.COL$" WHERE "OBJ#" = )" + objectId +
                      R"( ORDER BY "COL#"))");
    }
};

TEST_F(DictionaryViews, EveryViewRunsAndMatchesItsRegisteredColumns) {
    // Each entry is "id name", and entries are joined by ';' so that one call returns the whole
    // list for the loop below to split again.
    std::istringstream list(sqlite(R"(SELECT group_concat("OBJ#" || ' ' || "SQLITE_NAME", ';') FROM "SYS.OBJ$"
                                      WHERE "TYPE#" IN (2, 4) AND "OWNER#" = 0)"));
    int count = 0;
    for (std::string entry; std::getline(list, entry, ';'); ++count) {
        // The id sits before the first space and the SQLite name after it.
        const auto space = entry.find(' ');
        const std::string id = entry.substr(0, space), name = entry.substr(space + 1);
        SCOPED_TRACE(name);
        EXPECT_EQ(actualColumns(name), registeredColumns(id));
        // Wrapping the view in count(*) makes SQLite evaluate all of it, so a broken view fails
        // here even when its columns match.
        EXPECT_NO_THROW(sqlite("SELECT count(*) FROM (SELECT * FROM \"" + name + "\")"));
    }
    // The lower bound catches an empty list, which would otherwise let the loop pass without
    // checking anything.
    EXPECT_GT(count, 80);
}

TEST_F(DictionaryViews, SystemTablesAreRegisteredWithTheirRealColumns) {
    for (const char* table : {"OBJ$", "ERROR$"}) {
        SCOPED_TRACE(table);
        std::string id = sqlite(std::string(R"(SELECT "OBJ#" FROM "SYS.OBJ$" WHERE "OWNER#" = 0 AND "TYPE#" = 2 AND "NAME" = ')") +
                                table + "'");
        ASSERT_FALSE(id.empty());
        // The registered columns must equal the ones SQLite actually has under the "SYS." name.
        EXPECT_EQ(registeredColumns(id), actualColumns(std::string("SYS.") + table));
    }
}

TEST_F(DictionaryViews, LongColumnsDescribeAsLong) {
    auto plom = logon("PLOM", "PLOM");
    BindSet binds;
    // This is the same LONG check the engine-level test makes, but it calls Session::describe
    // directly with an empty bind set.
    auto described = plom->describe("select data_default, data_type from all_tab_columns", binds);
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0].type, OraType::Long);
    EXPECT_EQ(described[1].type, OraType::Varchar2);
}

// The server writes its live sessions into SYS.X$SESSION before a statement reads a session view.
TEST_F(DictionaryViews, SessionViewsShowTheLiveSessions) {
    // The client details are expected back in v$session: osuser from the first field, program from
    // the third, and machine and terminal both from the second.
    auto plom = db_->logon("PLOM", "PLOM", LogonMode::Normal, ClientInfo{"tester", "TEST-PC", "kalvendo-test"});
    auto system = logon("SYSTEM", "MANAGER");
    const std::string sid = std::to_string(plom->sessionId());
    // plom runs no call while system queries, so its status reads INACTIVE.
    EXPECT_EQ(rows(*system, "select username, schemaname, schema#, status from v$session where sid = " + sid),
              std::vector<std::string>{"PLOM|PLOM|8|INACTIVE"});
    EXPECT_EQ(rows(*system, "select osuser || '|' || machine || '|' || terminal || '|' || program from v$session where sid = " + sid),
              std::vector<std::string>{"tester|TEST-PC|TEST-PC|kalvendo-test"});
    // gv$session adds inst_id, which is 1 here.
    EXPECT_EQ(rows(*system, "select inst_id, sid from gv$session where user# = 8 and sid = " + sid),
              std::vector<std::string>{"1|" + sid});
    // The I/O view must have one row for the session, with counters of zero or more.
    EXPECT_EQ(rows(*system, "select count(*) from v$sess_io where block_gets >= 0 and consistent_gets >= 0 and sid = " + sid),
              std::vector<std::string>{"1"});
}

TEST_F(DictionaryViews, JobViewsShowQueueAndSchedulerJobs) {
    // The row is written straight into the server table, leaving FAILURES out, so dba_jobs shows
    // it as an empty last field. The expected last_sec and next_sec are the time-of-day parts of
    // LAST_DATE and NEXT_DATE.
    db_->testHooks().executeSqlite(R"(INSERT INTO "SYS.JOB$" ("JOB", "LOWNER", "NEXT_DATE", "INTERVAL#", "WHAT", "LAST_DATE")
        VALUES (21, 'PLOM', 2460000.75, 'sysdate+1', 'pckSemaphorServer.server;', 2460000.5))");
    // Registers job 21 as running in session 9, which is what dba_jobs_running reads.
    db_->testHooks().executeSqlite(R"(INSERT INTO "SYS.JOBS_RUNNING$" ("JOB", "SID") VALUES (21, 9))");
    db_->testHooks().executeSqlite(R"(INSERT INTO "SYS.SCHEDULER_JOB$" ("OWNER", "JOB_NAME", "JOB_TYPE", "JOB_ACTION",
        "STATE", "ENABLED") VALUES ('PLOM', 'LOCK_JOB', 'PLSQL_BLOCK', 'begin null; end;', 'RUNNING', 'TRUE'))");
    auto system = logon("SYSTEM", "MANAGER");
    // log_user and priv_user both come from LOWNER, and broken shows N for a row that never set
    // it.
    EXPECT_EQ(rows(*system, "select job, log_user, priv_user, broken, interval, last_sec, next_sec, failures from dba_jobs "
                            "where upper(what) like '%SEMAPHORSERVER%'"),
              std::vector<std::string>{"21|PLOM|PLOM|N|sysdate+1|00:00:00|06:00:00|"});
    EXPECT_EQ(rows(*system, "select job from dba_jobs_running where job = 21"), std::vector<std::string>{"21"});
    // failure_count reads 0 where the inserted row gave no count.
    EXPECT_EQ(rows(*system, "select owner, job_name, state, job_action, failure_count from all_scheduler_jobs "
                            "where job_name = 'LOCK_JOB'"),
              std::vector<std::string>{"PLOM|LOCK_JOB|RUNNING|begin null; end;|0"});
    auto plom = logon("PLOM", "PLOM");
    // user_jobs is scoped to the session's user, so PLOM sees job 21 and JANEZ sees none.
    EXPECT_EQ(rows(*plom, "select count(*) from user_jobs where job = 21"), std::vector<std::string>{"1"});
    auto janez = logon("JANEZ", "JANEZ");
    EXPECT_EQ(rows(*janez, "select count(*) from user_jobs"), std::vector<std::string>{"0"});
}

} // namespace
} // namespace engine::testing
