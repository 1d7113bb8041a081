// The seeded schemas as the tool finds them: the tables carry the columns the tool reads, the
// demo rows answer the tool's own queries, and a failing seed names its statement.
#include "../PlomTestDatabase.h"

#include "engine/OraError.h"
#include "engine/seed/Seed.h"

#include <gtest/gtest.h>

using engine::testing::EngineTestDatabase;
using engine::testing::PlomTestDatabase;
using Rows = std::vector<std::string>;

namespace {

// A new database is seeded when the server creates it.
class SchemaSeed : public PlomTestDatabase {
protected:
    SchemaSeed() : PlomTestDatabase("kalvendo-seed-") {}

    // Runs the SQL on the base fixture's plom connection and returns one string per row, with the
    // columns joined by '|' (e.g. "SCRIPT_NAME|VARCHAR2|30|N") and numbers as decimal text, so
    // count(*) comes back as "1".
    Rows rows(const std::string& sql) { return EngineTestDatabase::rows(*plom, sql); }
};

TEST_F(SchemaSeed, TablesHaveTheColumnsTheToolReads) {
    // Each case lists its columns in column_id order as name|type|length|nullable. Comparing the
    // whole vector means an extra, missing or reordered column fails, not only a wrong type. DATE
    // reports length 7, NUMBER 22 and LONG 0 in the dictionary.
    struct Case { const char* owner; const char* table; Rows columns; };
    const Case cases[] = {
        {"ORVI_UTIL", "ORVI_EXS", {"SCRIPT_NAME|VARCHAR2|30|N", "SCRIPT_COUNTER|NUMBER|22|N", "SCRIPT_STAT|VARCHAR2|1|Y",
                                   "SCRIPT_CONT|LONG|0|Y", "SCRIPT_ERR|VARCHAR2|2000|Y", "SCRIPT_OWNER|VARCHAR2|30|Y",
                                   "SCRIPT_DATE|DATE|7|Y"}},
        {"ORVI_UTIL", "ORVI_INST_USERS", {"USERINDEX|NUMBER|22|Y", "USERNAME|VARCHAR2|30|Y"}},
        {"ORVI_UTIL", "SORVANESYS", {"SYSSPREM|VARCHAR2|50|N", "SYSVRED|VARCHAR2|200|Y", "SYSOPIS|VARCHAR2|200|Y"}},
        {"ORVI_UTIL", "ORVI_HIST", {"HIST_ZPST|NUMBER|22|N", "HIST_UKAZ|VARCHAR2|4000|Y", "HIST_USER|VARCHAR2|30|N"}},
        {"ORVI_UTIL", "ORVI_DT_COL", {"IDXOFDT|NUMBER|22|N", "TABLEOFDT|VARCHAR2|61|N", "RECOFDT|NUMBER|22|Y"}},
        {"PLOM", "ORVI_ALM", {"PIPENAME|VARCHAR2|30|Y", "TIP__ALM|VARCHAR2|30|Y", "VRED_ALM|VARCHAR2|200|Y"}},
        {"PLOM", "AUDIT_PARAMS", {"DBLINK_N|VARCHAR2|128|Y"}},
        {"PLOM", "JOB_START_LOG", {"LOG_ID|NUMBER|22|N", "JOB_NAME|VARCHAR2|30|Y", "JOB_DATE|DATE|7|Y",
                                   "JOB_ACTION|VARCHAR2|30|Y", "ACTOR_NAME|VARCHAR2|200|Y", "JOB_INFO|VARCHAR2|200|Y"}},
    };
    for (const auto& c : cases) {
        // Tags any failure in this iteration with OWNER.TABLE, since all eight cases would
        // otherwise report the same source line.
        SCOPED_TRACE(std::string(c.owner) + "." + c.table);
        // Owner and table are upper-case literals because the dictionary stores unquoted names
        // upper-cased. A lower-case literal would match nothing and compare an empty vector.
        EXPECT_EQ(rows(std::string("select column_name, data_type, data_length, nullable from all_tab_columns where owner='") +
                       c.owner + "' and table_name='" + c.table + "' order by column_id"),
                  c.columns);
    }
}

TEST_F(SchemaSeed, QueriedColumnsExistOnEveryTable) {
    // Each of the tool's column lists must compile against the seed (ORA-00904 otherwise).
    const char* queries[] = {
        "select ROWID,USER__ID, USERNAME, USERPSWD, USERDEF1, USERDEF2, USERLACC, USERACCC, USERENAB,USERADMI from PLOM.ISEC_USERS",
        "select rowid, sifra007, app__007, userdef1, wksid107, sifrax31, val1_107, sifra107 from PLOM.PR107PAR",
        "select conn_sem, user_sem, seja_sem, datumsem, tip__sem, vred_sem, uusersem, udatusem from plom.orvisemaphor",
        "select lockDate,lockMess,lockResp,(lockrespdate-lockdate)*(24*60*60) durationInSec, lockHash, lockUser, lockSeja, lockConn from orvi_util.orvi_lock",
        "select userIndex, userName, fullName, instance, user_plom, pass_plom, user_faktur, pass_faktur, lastScriptDate, lastScriptStatus, lastScriptErrors from orvi_util.orvi_instalations",
        "select inst_desc, inst_instance, inst_version, inst_current, inst_last, inst_files, inst_os, inst_save, inst_hints, inst_init from orvi_util.orvi_inst",
        "select project, position, name, description, file_dir, type, comment_long from orvi_util.orvi_pl",
        "select tpl_sifra, tpl_desc, tpl_cont from orvi_util.orvi_pl_tpl",
        "select error_type, error_cont from orvi_util.orvi_err",
        "select statement_id, id, parent_id, position, operation, options, object_name from orvi_util.orvi_plan_table",
        "select param_partner, param_ime, param_tip, param_nabor, param_vnos_vrednosti, param_vred1, param_vred2, param_vred3, param_memo, datumipl, user_ipl from orvi_util.sistemski_parametri",
        "select dt_owners, dt_day, dt_timefrom, dt_timeto, dt_records, dt_view_tables, ts_tablespaces, ts_malameja, ts_velikameja from orvi_util.imon_param",
        "select messType,WriteDate, readDate,Priority, deleted, messTxt from ORVI_UTIL.IMON_WARNING",
        "select tables from orvi_util.imon_trans",
        "select qu, executions, rowsperexec, buffergets, rowsprocessed from orvi_util.imon_longqu",
        "select idxOfDT, dateofDT from orvi_util.orvi_dt_main",
        "select log_counter, log_terminate, log_iplUser, log_osUser, log_station, log_dateFrom, log_dateTo, log_conn, log_module, log_version, "
        "log_block_gets, log_block_changes, log_consistent_gets, log_consistent_changes, log_physical_reads from plom.log_login",
    };
    for (const char* query : queries) {
        SCOPED_TRACE(query);
        // EXPECT_NO_THROW records the failure and goes on, so one bad query does not hide the
        // rest. The result is discarded: only that the statement parses and runs matters, so empty
        // tables pass. Mixed-case identifiers work because unquoted names are case-insensitive.
        EXPECT_NO_THROW(rows(query));
    }
}

TEST_F(SchemaSeed, ParametersOfTheApplicationAreCurrent) {
    struct Case { const char* attribute; const char* value; };
    for (Case c : {Case{"aiOrganization", "KALVENDO d.o.o."}, Case{"aiCity", "1000 Ljubljana"},
                   Case{"LogDirPath", "C:\\ORVILOG"}, Case{"LockEnabled", "TRUE"}, Case{"AlarmEnabled", "TRUE"},
                   Case{"aiLockingDurationTime", "60"}, Case{"aiLockingCleaningPeriod", "30"},
                   Case{"aiLockingPreserveLocks", "1440"}, Case{"Auditing", "FALSE"}}) {
        SCOPED_TRACE(c.attribute);
        // Only rows with stat_107='1' count. Expecting a one-element vector means a second active
        // row for the same attribute fails as well as a wrong value.
        EXPECT_EQ(rows(std::string("select val1_107 from plom.pr107par where attr_007='") + c.attribute + "' and stat_107='1'"),
                  (Rows{c.value}));
    }
    // These attributes need exactly one row of any status; their values are not checked.
    for (const char* attribute : {"aiAddress", "aiPhone", "aiOrganizationBPI"})
        EXPECT_EQ(rows(std::string("select count(*) from plom.pr107par where attr_007='") + attribute + "'"), (Rows{"1"}))
            << attribute;
    // aiLockingMode is counted without the status filter, so all three rows count whatever their
    // stat_107.
    EXPECT_EQ(rows("select count(*) from PLOM.PR107PAR where ATTR_007 = 'aiLockingMode'"), (Rows{"3"}));
}

// The job panels and the login log filter the demo rows by these values; rows outside them
// would show in no panel.
TEST_F(SchemaSeed, JobPanelRowsMatchWhatThePanelsSelect) {
    // distinct collapses the demo rows to one per type, so any second messType in the seed makes
    // this a two-row result and fails.
    EXPECT_EQ(rows("select distinct messType from ORVI_UTIL.IMON_WARNING"), (Rows{"TS_FREESPACE"}));
    // Table names are stored without their owner, as the overview joins them with ORVI_DT_TABLES.
    EXPECT_EQ(rows("select tableOfDT, count(*) from orvi_util.orvi_dt_col group by tableOfDT order by 1"),
              (Rows{"ISEC_USERS|2", "PR107PAR|2"}));
    // The join counts matches. Two means each of the two ORVI_DT_COL rows finds exactly one
    // ORVI_DT_TABLES row: an unmatched name lowers the count and a duplicated table name raises
    // it.
    EXPECT_EQ(rows("select count(*) from orvi_util.orvi_dt_col c, orvi_util.orvi_dt_tables t where t.table_name = c.tableOfDT"),
              (Rows{"2"}));
    // NOT IN yields unknown for a NULL log_terminate, so such rows are not counted; only non-null
    // codes outside the four letters make this nonzero.
    EXPECT_EQ(rows("select count(*) from plom.log_login where log_terminate not in ('X', 'K', 'O', 'P')"), (Rows{"0"}));
}

TEST_F(SchemaSeed, ApplicationAdministratorAndOrdinaryUser) {
    // UPPER makes the match independent of the stored case, and order by 1 sorts by the returned
    // name.
    EXPECT_EQ(rows("select USERNAME, USERADMI from PLOM.ISEC_USERS where UPPER(USERNAME) in ('ADMIN', 'JANEZ') order by 1"),
              (Rows{"ADMIN|1", "JANEZ|0"}));
    // Both are database users too, who log on with their names as passwords.
    EXPECT_NO_THROW(logon("admin", "admin"));
    EXPECT_NO_THROW(logon("janez", "janez"));
}

TEST_F(SchemaSeed, TableCountsThePanelsTestForReadiness) {
    // In LIKE the underscore matches any single character, so this pattern is looser than the
    // literal prefix. The count must still be exactly three.
    EXPECT_EQ(rows("select count(*) from all_tables where owner='ORVI_UTIL' and table_name like 'ORVI_DT_%'"), (Rows{"3"}));
    // stoi turns the single count row into an int; greater than 1 means at least two IMON_ tables.
    EXPECT_GT(std::stoi(rows("select count(*) from all_tables where owner='ORVI_UTIL' and table_name like 'IMON_%'")[0]), 1);
    // Greater than 5 means at least six AUD_-like tables under PLOM.
    EXPECT_GT(std::stoi(rows("select count(*) vseh from all_tables where owner='PLOM' and  table_name like 'AUD_%'")[0]), 5);
    // substr compares the literal prefix 'AUD_', avoiding the wildcard meaning the underscore has
    // in LIKE.
    EXPECT_EQ(rows("select count(*) from all_tables where owner='ORVI_AUDIT' and substr(table_name, 1, 4) = 'AUD_'"), (Rows{"6"}));
    EXPECT_EQ(rows("select count(*) stevilo from all_tables where owner='ORVI_UTIL' and table_name='SISTEMSKI_PARAMETRI'"),
              (Rows{"1"}));
}

TEST_F(SchemaSeed, StatementTableIndexAndInstallation) {
    // column_position orders the key columns, so this checks that SCRIPT_NAME leads the index and
    // SCRIPT_COUNTER follows.
    EXPECT_EQ(rows("select column_name from all_ind_columns where index_owner='ORVI_UTIL' and index_name='ORVI_EX1' "
                   "order by column_position"),
              (Rows{"SCRIPT_NAME", "SCRIPT_COUNTER"}));
    EXPECT_EQ(rows("select count(*) stevec from all_tab_columns where owner='ORVI_UTIL' and table_name='ORVI_EXS' and "
                   "column_name in ('SCRIPT_OWNER','SCRIPT_DATE')"),
              (Rows{"2"}));
    EXPECT_EQ(rows("select userIndex, userName, user_plom, user_faktur from orvi_util.orvi_instalations order by 1"),
              (Rows{"1|PLOM|PLOM|DIRERU", "2|IZAS2|IZAS2|FZAS2"}));
    // max is taken per column, so 2 and DEMO need not come from the same row.
    EXPECT_EQ(rows("select max(userIndex) userIndex , max(instance) instance from orvi_util.orvi_instalations"),
              (Rows{"2|DEMO"}));
    // The second installation's owners, made as the manager makes them, each with a table, a view
    // and a procedure; IZAS2 keeps the application's users of its installation.
    EXPECT_EQ(rows("select owner || ':' || count(*) from all_objects where owner in ('IZAS2', 'FZAS2') "
                   "and object_type in ('TABLE', 'VIEW', 'PROCEDURE') group by owner order by 1"),
              (Rows{"FZAS2:3", "IZAS2:3"}));
    // Sorted by user__id, not by name. The mixed case shows usernames are kept as stored.
    EXPECT_EQ(rows("select username from izas2.isec_users order by user__id"), (Rows{"MARKO", "ana", "PETRA"}));
    // order by 1 sorts the roles alphabetically.
    EXPECT_EQ(rows("select granted_role from dba_role_privs where grantee = 'FZAS2' order by 1"),
              (Rows{"CONNECT", "DBA", "ZDR"}));
}

TEST_F(SchemaSeed, AuditLinkIsComplete) {
    // Sums two counts, one for the link and one for the non-null dblink_n rows. The total is 2
    // when each count is 1, though a split of 2 and 0 would also give 2.
    EXPECT_EQ(rows("SELECT SUM(NUM) NUM FROM (SELECT COUNT(*) AS NUM FROM DBA_DB_LINKS WHERE owner = 'PLOM' AND "
                   "DB_LINK = 'ORVIAUDT' UNION ALL SELECT COUNT(*) AS NUM FROM plom.audit_params WHERE dblink_n IS NOT NULL)"),
              (Rows{"2"}));
}

TEST_F(SchemaSeed, ApplicationUsersReadTheUserTableAndParameters) {
    // Querying through a non-administrator's own connection shows the grants let an ordinary user
    // read both tables.
    auto janez = logon("janez", "janez");
    EXPECT_EQ(EngineTestDatabase::rows(*janez, "select USERADMI from PLOM.ISEC_USERS where UPPER(USERNAME)=UPPER('janez')"),
              (Rows{"0"}));
    EXPECT_EQ(EngineTestDatabase::rows(*janez, "select val1_107 value from plom.pr107par where attr_007='aiOrganization'"),
              (Rows{"KALVENDO d.o.o."}));
}

TEST_F(SchemaSeed, FailingStatementIsNamedInTheError) {
    // Reseeding as sys runs the same statements against objects the server already created.
    auto sys = logon("sys", "change_on_install");
    try {
        engine::seed::seedSchemas(*sys);   // the tables exist already
        // FAIL is a fatal gtest failure that returns from the test body rather than throwing, so
        // the catch below does not swallow it.
        FAIL() << "no error";
    } catch (const engine::OraError& e) {
        // 955 is Oracle's error for a name already used by an existing object.
        EXPECT_EQ(e.code(), 955);
        // The substring check requires the message to name the schema, the statement's ordinal
        // counted from 1, and the start of its text. The message is streamed on failure for
        // diagnosis.
        EXPECT_NE(e.message().find("seed ORVI_UTIL, statement 1: CREATE TABLE ORVI_UTIL.ORVI_EXS ("), std::string::npos)
            << e.message();
    }
}

TEST_F(SchemaSeed, JobLogTakesItsKeyFromASequence) {
    // A first nextval of 1 means the sequence starts at 1 and no value was drawn from it before
    // this query.
    EXPECT_EQ(rows("select plom.seq_job_start_log.nextval from dual"), (Rows{"1"}));
}

TEST_F(SchemaSeed, ViewSearchFunctionFindsTheTableInAViewText) {
    struct Case { const char* owner; const char* view; const char* text; bool found; };
    const Case cases[] = {
        {"PLOM%", "V_ARTIKLI_PARTNERJI", "artikli", true},
        {"PL%", "V_ARTIKLI_PARTNERJI", "PARTNERJI", true},
        {"PLOM%", "V_ARTIKLI_PARTNERJI", "RACUNI", false},
        {"DIRERU%", "V_ARTIKLI_PARTNERJI", "ARTIKLI", false},
        {"PLOM%", "NO_SUCH_VIEW", "ARTIKLI", false},
    };
    for (const Case& c : cases) {
        // Wrapping the call in count(*) from dual with "> 0" turns the function's result into "1"
        // or "0". The owner argument is a LIKE pattern, so 'PL%' also reaches PLOM. The 'artikli'
        // case expects the search to ignore case, and an unknown view gives 0 rather than an
        // error.
        Rows found = rows(std::string("select count(*) from dual where plom.pckOrviMemo.instrAllViews('") + c.owner +
                          "', '" + c.view + "', '" + c.text + "') > 0");
        EXPECT_EQ(found, Rows{c.found ? "1" : "0"}) << c.owner << " " << c.view << " " << c.text;
    }
}

TEST_F(SchemaSeed, DemoTablesShowKeysViewsTriggersAndComments) {
    // The foreign key is owned by DIRERU and references PLOM's primary key across schemas, with
    // SET NULL on delete.
    EXPECT_EQ(rows("select owner, r_owner, r_constraint_name, delete_rule from all_constraints "
                   "where constraint_name = 'FK_RACUNI_PARTNERJI'"),
              Rows{"DIRERU|PLOM|PK_PARTNERJI|SET NULL"});
    // The audit trigger is the audit server's; the demo's own trigger is disabled.
    EXPECT_EQ(rows("select trigger_name, status from all_triggers where owner = 'PLOM' and table_name = 'ARTIKLI' order by 1"),
              (Rows{"AUDIT_ARTIKLI|ENABLED", "TRG_ARTIKLI_NAZIV|DISABLED"}));
    // Only commented columns are returned, so exactly one column of ARTIKLI may carry a comment.
    EXPECT_EQ(rows("select comments from all_col_comments where owner = 'PLOM' and table_name = 'ARTIKLI' "
                   "and comments is not null"),
              Rows{"Enota mere"});
    // The view must return three demo rows.
    EXPECT_EQ(rows("select count(*) from plom.v_artikli_partnerji"), Rows{"3"});
}

} // namespace
