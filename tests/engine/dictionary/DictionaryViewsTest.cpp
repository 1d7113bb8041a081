// The dictionary views as clients read them: every view runs and describes itself in COL$,
// and the views show the seeded accounts, storage and server state.
#include "DictionaryDatabase.h"

#include <gtest/gtest.h>

#include <regex>

using engine::testing::DictionaryDatabase;

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(DictionaryViews, EveryViewRunsAndMatchesItsRegisteredColumns) {
    DictionaryDatabase d;
    auto views = d.rows(R"(SELECT "OBJ#", "NAME", "SQLITE_NAME" FROM "SYS.OBJ$" WHERE "TYPE#" IN (2, 4) AND "OWNER#" = 0)");
    ASSERT_GT(views.size(), 80u);
    for (const auto& view : views) {
        SCOPED_TRACE(view[1]);
        std::vector<std::string> registered;
        for (const auto& row : d.rows("SELECT \"NAME\" FROM \"SYS.COL$\" WHERE \"OBJ#\" = " + view[0] + " ORDER BY \"COL#\""))
            registered.push_back(row[0]);
        EXPECT_EQ(d.columnNames("SELECT * FROM \"" + view[2] + "\""), registered);
        EXPECT_NO_THROW(d.rows("SELECT * FROM \"" + view[2] + "\""));
    }
}

TEST(DictionaryViews, ViewsHavePublicSynonymsAndOnlyAllUserAndSessionViewsArePublic) {
    DictionaryDatabase d;
    struct Case { const char* name; bool granted; };
    for (Case c : {Case{"ALL_TABLES", true}, Case{"USER_OBJECTS", true}, Case{"DUAL", true}, Case{"SESSION_PRIVS", true},
                   Case{"DBA_TABLES", false}, Case{"DBA_SYS_PRIVS", false}, Case{"V$SESSION", false},
                   Case{"V$VERSION", false}}) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        EXPECT_EQ(d.scalar(R"(SELECT s."OWNER" || '.' || s."NAME" FROM "SYS.OBJ$" o JOIN "SYS.SYN$" s ON s."OBJ#" = o."OBJ#"
                              WHERE o."OWNER#" = 1 AND o."TYPE#" = 5 AND o."NAME" = ')" + name + "'"),
                  "SYS." + name);
        EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.OBJAUTH$" a JOIN "SYS.OBJ$" o ON o."OBJ#" = a."OBJ#"
                              WHERE o."OWNER#" = 0 AND o."NAME" = ')" + name + R"(' AND a."GRANTEE#" = 1 AND a."PRIVILEGE" = 'SELECT')"),
                  c.granted ? "1" : "0");
    }
}

TEST(DictionaryViews, SystemTablesAreRegisteredWithTheirRealColumns) {
    DictionaryDatabase d;
    for (const char* table : {"OBJ$", "ERROR$"}) {
        SCOPED_TRACE(table);
        std::vector<std::string> actual;
        for (const auto& row : d.rows(std::string("SELECT name FROM pragma_table_info('SYS.") + table + "')"))
            actual.push_back(row[0]);
        std::vector<std::string> registered;
        for (const auto& row : d.rows(std::string(R"(SELECT c."NAME" FROM "SYS.COL$" c JOIN "SYS.OBJ$" o ON o."OBJ#" = c."OBJ#"
                                                   WHERE o."OWNER#" = 0 AND o."TYPE#" = 2 AND o."NAME" = ')") + table +
                                      R"(' ORDER BY c."COL#")"))
            registered.push_back(row[0]);
        EXPECT_EQ(registered, actual);
    }
}

TEST(DictionaryViews, DualHasOneRowX) {
    DictionaryDatabase d;
    EXPECT_EQ(d.rows(R"(SELECT * FROM "SYS.DUAL")"), (Rows{{"X"}}));
}

TEST(DictionaryViews, VersionBannerNamesRelease19First) {
    DictionaryDatabase d;
    auto banner = d.scalar(R"(SELECT "BANNER" FROM "SYS.V$VERSION" WHERE upper("BANNER") LIKE 'ORACLE%')");
    EXPECT_NE(banner.find("Release 19"), std::string::npos) << banner;
    auto lines = d.rows(R"(SELECT "BANNER" FROM "SYS.V$VERSION")");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0][0], banner);
    EXPECT_EQ(lines[1][0].rfind("PL/SQL Release", 0), 0u);
}

TEST(DictionaryViews, ParametersTheToolReads) {
    DictionaryDatabase d;
    struct Case { const char* name; const char* value; };
    for (Case c : {Case{"compatible", "19.0.0"}, Case{"job_queue_processes", "0"}, Case{"log_archive_start", "FALSE"},
                   Case{"db_name", "DEMO"}}) {
        EXPECT_EQ(d.scalar(std::string(R"(SELECT "VALUE" FROM "SYS.V$PARAMETER" WHERE upper("NAME") = upper(')") + c.name + "')"),
                  c.value);
    }
    EXPECT_EQ(d.rows(R"(SELECT "VALUE" FROM "SYS.V$PARAMETER" WHERE "NAME" = 'standby_archive_dest' AND "VALUE" IS NULL)").size(), 1u);
}

TEST(DictionaryViews, RestrictedSessionRoleShowsInSysPrivsAndListsItsHolders) {
    DictionaryDatabase d;
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.DBA_SYS_PRIVS" WHERE "GRANTEE" = 'ZDR' AND "PRIVILEGE" = 'RESTRICTED SESSION')"), "1");
    // The main window's list of sessions that restricted mode would leave alone asks this of the grantees.
    auto holders = d.rows(R"(SELECT "GRANTEE" FROM "SYS.DBA_ROLE_PRIVS" r WHERE "GRANTED_ROLE" = 'ZDR' AND
                               EXISTS (SELECT "GRANTEE" FROM "SYS.DBA_SYS_PRIVS" WHERE "GRANTEE" = r."GRANTEE" AND
                                       "PRIVILEGE" LIKE '%RESTRICTED%') ORDER BY 1)");
    EXPECT_EQ(holders, (Rows{{"ADMIN"}, {"PLOM"}}));
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.DBA_SYS_PRIVS" WHERE "GRANTEE" = 'ADMIN' AND "PRIVILEGE" = 'EXECUTE ANY PROCEDURE')"), "1");
}

TEST(DictionaryViews, AllUsersListsUsersButNotRoles) {
    DictionaryDatabase d;
    auto users = d.rows(R"(SELECT "USERNAME" FROM "SYS.ALL_USERS" ORDER BY "USER_ID")");
    EXPECT_EQ(users, (Rows{{"SYS"}, {"SYSTEM"}, {"PLOM"}, {"DIRERU"}, {"ORVI_UTIL"}, {"ORVI_AUDIT"}, {"ADMIN"}, {"JANEZ"}, {"KOCKA"}}));
    EXPECT_EQ(d.scalar(R"(SELECT "DEFAULT_TABLESPACE" || '/' || "TEMPORARY_TABLESPACE" || '/' || "ACCOUNT_STATUS"
                          FROM "SYS.DBA_USERS" WHERE "USERNAME" = 'PLOM')"), "PLOM_PR/TEMP/OPEN");
    EXPECT_EQ(d.rows(R"(SELECT "ROLE", "ORACLE_MAINTAINED" FROM "SYS.DBA_ROLES" WHERE "ROLE" IN ('ZDR', 'IGRUPA', 'PUBLIC', 'DBA')
                        ORDER BY 1)"),
              (Rows{{"DBA", "Y"}, {"IGRUPA", "N"}, {"ZDR", "N"}}));
    EXPECT_EQ(d.rows(R"(SELECT "USERNAME" FROM "SYS.ALL_USERS" WHERE "ORACLE_MAINTAINED" = 'Y' ORDER BY 1)"),
              (Rows{{"SYS"}, {"SYSTEM"}}));
}

TEST(DictionaryViews, SessionPrivilegesFollowRolesOfTheCurrentUser) {
    DictionaryDatabase d;
    struct Case { const char* user; const char* privilege; bool held; };
    for (Case c : {Case{"JANEZ", "CREATE SESSION", true}, Case{"JANEZ", "CREATE TABLE", true},
                   Case{"JANEZ", "SELECT ANY DICTIONARY", false}, Case{"PLOM", "SELECT ANY DICTIONARY", true},
                   Case{"SYSTEM", "ALTER SYSTEM", true}, Case{"ORVI_AUDIT", "RESTRICTED SESSION", false}}) {
        SCOPED_TRACE(std::string(c.user) + " " + c.privilege);
        d.actAs(c.user);
        EXPECT_EQ(d.scalar(std::string(R"(SELECT count(*) FROM "SYS.SESSION_PRIVS" WHERE "PRIVILEGE" = ')") + c.privilege + "'"),
                  c.held ? "1" : "0");
    }
    d.actAs("ADMIN");
    EXPECT_EQ(d.rows(R"(SELECT "ROLE" FROM "SYS.SESSION_ROLES" ORDER BY 1)"),
              (Rows{{"CONNECT"}, {"IGRUPA"}, {"RESOURCE"}, {"ZDR"}}));
}

TEST(DictionaryViews, UserViewsShowOnlyTheCurrentUsersObjects) {
    DictionaryDatabase d;
    d.actAs("SYS");
    auto sysCount = std::stoi(d.scalar(R"(SELECT count(*) FROM "SYS.USER_OBJECTS")"));
    EXPECT_GT(sysCount, 80);
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.USER_TABLES" WHERE "TABLE_NAME" = 'DUAL')"), "1");
    d.actAs("JANEZ");
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.USER_OBJECTS")"), "0");
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.ALL_TABLES" WHERE "OWNER" = 'SYS' AND "TABLE_NAME" = 'DUAL')"), "1");
    EXPECT_EQ(d.scalar(R"(SELECT "USERNAME" FROM "SYS.USER_USERS")"), "JANEZ");
}

TEST(DictionaryViews, ObjectTimestampIsTextInOraclesFormat) {
    DictionaryDatabase d;
    auto rows = d.rows(R"(SELECT "TIMESTAMP", "OBJECT_TYPE", "STATUS" FROM "SYS.ALL_OBJECTS"
                          WHERE "OWNER" = 'SYS' AND "OBJECT_NAME" = 'ALL_TABLES')");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(std::regex_match(rows[0][0], std::regex(R"(\d{4}-\d\d-\d\d:\d\d:\d\d:\d\d)"))) << rows[0][0];
    EXPECT_EQ(rows[0][1], "VIEW");
    EXPECT_EQ(rows[0][2], "VALID");
    EXPECT_EQ(d.scalar(R"(SELECT "OBJECT_TYPE" FROM "SYS.ALL_OBJECTS" WHERE "OWNER" = 'PUBLIC' AND "OBJECT_NAME" = 'DUAL')"), "SYNONYM");
}

TEST(DictionaryViews, StorageViewsShowTheApplicationTablespaces) {
    DictionaryDatabase d;
    auto files = d.rows(R"(SELECT "TABLESPACE_NAME", sum("BYTES") FROM "SYS.DBA_DATA_FILES"
                           WHERE "TABLESPACE_NAME" LIKE 'PLOM%' GROUP BY 1 ORDER BY 1)");
    EXPECT_EQ(files, (Rows{{"PLOM_IDX", "524288000"}, {"PLOM_PR", "3145728000"}}));
    EXPECT_EQ(d.scalar(R"(SELECT "FILE_NAME" FROM "SYS.DBA_DATA_FILES" WHERE "FILE_ID" = 4)"),
              "C:\\ORACLE\\ORADATA\\DEMO\\PLOM_PR01.DBF");
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.DBA_DATA_FILES" WHERE "TABLESPACE_NAME" = 'TEMP')"), "0");
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.DBA_TEMP_FILES" WHERE "TABLESPACE_NAME" = 'TEMP')"), "1");
    EXPECT_EQ(d.scalar(R"(SELECT sum("BYTES") FROM "SYS.DBA_FREE_SPACE" WHERE "TABLESPACE_NAME" = 'PLOM_PR')"), "1793064960");
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.DBA_TABLESPACES" WHERE "TABLESPACE_NAME" LIKE 'PLOM%')"), "2");
}

TEST(DictionaryViews, RollbackSegmentsWithTheLargeOneOffline) {
    DictionaryDatabase d;
    EXPECT_EQ(d.rows(R"(SELECT n."NAME", s."STATUS" FROM "SYS.V$ROLLNAME" n JOIN "SYS.V$ROLLSTAT" s ON s."USN" = n."USN"
                        WHERE s."STATUS" <> 'ONLINE')"),
              (Rows{{"RBBIG", "OFFLINE"}}));
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.V$ROLLNAME")"), "6");
}

TEST(DictionaryViews, InstanceLoginsFollowRestrictedMode) {
    DictionaryDatabase d;
    EXPECT_EQ(d.rows(R"(SELECT "STATUS", "LOGINS", "VERSION", "INSTANCE_NAME" FROM "SYS.V$INSTANCE")"),
              (Rows{{"OPEN", "ALLOWED", "19.0.0.0.0", "demo"}}));
    d.exec(R"(UPDATE "SYS.PROPS$" SET "VALUE$" = 'YES' WHERE "NAME" = 'RESTRICTED')");
    EXPECT_EQ(d.scalar(R"(SELECT "LOGINS" FROM "SYS.V$INSTANCE")"), "RESTRICTED");
    EXPECT_EQ(d.rows(R"(SELECT "NAME", "LOG_MODE" FROM "SYS.V$DATABASE")"), (Rows{{"DEMO", "NOARCHIVELOG"}}));
}

TEST(DictionaryViews, SessionViewsReadTheLiveSessionTable) {
    DictionaryDatabase d;
    d.exec(R"(INSERT INTO "SYS.X$SESSION" ("SID", "SERIAL#", "USER#", "USERNAME", "SCHEMANAME", "OSUSER", "TERMINAL",
              "PROGRAM", "STATUS", "LOGON_TIME", "LAST_CALL_ET", "BLOCK_GETS")
              VALUES (7, 1, 8, 'PLOM', 'PLOM', 'janez', 'PC1', 'kalvendo', 'ACTIVE', 2460000.5, 0, 12))");
    EXPECT_EQ(d.rows(R"(SELECT "SID", "USERNAME", "OSUSER", "TERMINAL", "PROGRAM", "STATUS", "SCHEMA#" FROM "SYS.V$SESSION")"),
              (Rows{{"7", "PLOM", "janez", "PC1", "kalvendo", "ACTIVE", "8"}}));
    EXPECT_EQ(d.rows(R"(SELECT "INST_ID", "SID" FROM "SYS.GV$SESSION" WHERE "USER#" = 8 AND "STATUS" = 'ACTIVE' AND "LAST_CALL_ET" = 0)"),
              (Rows{{"1", "7"}}));
    EXPECT_EQ(d.rows(R"(SELECT "BLOCK_GETS", "CONSISTENT_GETS" FROM "SYS.V$SESS_IO" WHERE "SID" = 7)"), (Rows{{"12", "0"}}));
}

TEST(DictionaryViews, JobViewsShowQueueAndSchedulerJobs) {
    DictionaryDatabase d;
    d.exec(R"(INSERT INTO "SYS.JOB$" ("JOB", "LOWNER", "NEXT_DATE", "INTERVAL#", "WHAT", "LAST_DATE")
              VALUES (21, 'PLOM', 2460000.75, 'sysdate+1', 'pckSemaphorServer.server;', 2460000.5))");
    d.exec(R"(INSERT INTO "SYS.JOBS_RUNNING$" ("JOB", "SID") VALUES (21, 9))");
    d.exec(R"(INSERT INTO "SYS.SCHEDULER_JOB$" ("OWNER", "JOB_NAME", "JOB_TYPE", "JOB_ACTION", "STATE", "ENABLED")
              VALUES ('PLOM', 'LOCK_JOB', 'PLSQL_BLOCK', 'begin null; end;', 'RUNNING', 'TRUE'))");
    EXPECT_EQ(d.rows(R"(SELECT "JOB", "LOG_USER", "PRIV_USER", "BROKEN", "INTERVAL", "LAST_SEC", "NEXT_SEC", "FAILURES"
                        FROM "SYS.DBA_JOBS" WHERE upper("WHAT") LIKE '%SEMAPHORSERVER%')"),
              (Rows{{"21", "PLOM", "PLOM", "N", "sysdate+1", "00:00:00", "06:00:00", ""}}));
    EXPECT_EQ(d.scalar(R"(SELECT "JOB" FROM "SYS.DBA_JOBS_RUNNING")"), "21");
    EXPECT_EQ(d.rows(R"(SELECT "OWNER", "JOB_NAME", "STATE", "JOB_ACTION", "FAILURE_COUNT" FROM "SYS.ALL_SCHEDULER_JOBS")"),
              (Rows{{"PLOM", "LOCK_JOB", "RUNNING", "begin null; end;", "0"}}));
    d.actAs("PLOM");
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.USER_JOBS")"), "1");
    d.actAs("JANEZ");
    EXPECT_EQ(d.scalar(R"(SELECT count(*) FROM "SYS.USER_JOBS")"), "0");
}

} // namespace
