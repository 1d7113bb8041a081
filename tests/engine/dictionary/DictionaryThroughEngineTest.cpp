// The dictionary read through the engine, as the tool reads it: a table created by DDL shows
// with its columns, constraints, indexes and comments; the server views answer by privilege.
#include "EngineDatabase.h"

#include "engine/OraError.h"

#include <gtest/gtest.h>

#include <regex>

using engine::testing::EngineDatabase;
using Rows = std::vector<std::string>;

namespace {

// Each test gets a fresh EngineDatabase and a session logged on as plom, so the exact row counts
// asserted below see only the objects SetUp creates.
class DictionaryThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        plom = db.logon("plom", "plom");
        // KUPCI has a NOT NULL column, a NUMBER with precision only, a column with a DEFAULT and a
        // named primary key. It must exist before NAROCILA, whose foreign key references PK_KUPCI.
        EngineDatabase::exec(*plom, R"(CREATE TABLE KUPCI (
  ID NUMBER(10) NOT NULL,
  IME VARCHAR2(40) NOT NULL,
  KRAJ VARCHAR2(30) DEFAULT 'Ljubljana',
  CONSTRAINT PK_KUPCI PRIMARY KEY (ID)))");
        // NAROCILA has one constraint of each kind: a named primary key, a foreign key with ON
        // DELETE CASCADE and a check. It also has an unnamed NOT NULL on ST, which the dictionary
        // names itself.
        EngineDatabase::exec(*plom, R"(CREATE TABLE NAROCILA (
  ST NUMBER NOT NULL,
  KUPEC NUMBER(10),
  ZNESEK NUMBER(12,2),
  CONSTRAINT PK_NAROCILA PRIMARY KEY (ST),
  CONSTRAINT FK_NAROCILA_KUPCI FOREIGN KEY (KUPEC) REFERENCES KUPCI (ID) ON DELETE CASCADE,
  CONSTRAINT CK_ZNESEK CHECK (ZNESEK > 0)))");
        // The second column is descending, and no constraint uses this index. That gives
        // all_ind_columns a DESC row and leaves one index for the index-utility query to find.
        EngineDatabase::exec(*plom, "CREATE INDEX NAROCILA_KUPEC ON NAROCILA (KUPEC, ZNESEK DESC)");
        EngineDatabase::exec(*plom, "COMMENT ON COLUMN KUPCI.IME IS 'Ime kupca'");
        EngineDatabase::exec(*plom, "COMMENT ON TABLE KUPCI IS 'Kupci'");
        // Nothing is drawn from the sequence, so all_sequences is expected to report the START
        // WITH value of 10 as last_number.
        EngineDatabase::exec(*plom, "CREATE SEQUENCE SEQ_KUPCI START WITH 10 INCREMENT BY 5");
    }

    // Runs on plom's session and returns '|'-joined text with "" for NULL, so an empty last field
    // means a NULL last column.
    std::vector<std::string> rows(const std::string& sql) { return EngineDatabase::rows(*plom, sql); }

    EngineDatabase db;
    std::unique_ptr<engine::Session> plom;
};

TEST_F(DictionaryThroughEngine, TableColumnsAsTheStructureBrowserReadsThem) {
    // For NUMBER(10) the view gives length 22, precision 10 and scale 0. The VARCHAR2 rows leave
    // precision and scale NULL, and only KRAJ has a default, which keeps its quotes.
    EXPECT_EQ(rows("select column_name, data_type, data_length, data_precision, data_scale, nullable, column_id, data_default "
                   "from all_tab_columns where owner='PLOM' and table_name='KUPCI' order by column_id"),
              (Rows{"ID|NUMBER|22|10|0|N|1|", "IME|VARCHAR2|40|||N|2|", "KRAJ|VARCHAR2|30|||Y|3|'Ljubljana'"}));
    // describe gives the column types without fetching any rows; data_default must come out as
    // LONG, not as a character type.
    auto described = EngineDatabase::describe(*plom, "select data_default, data_type from all_tab_columns");
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0].type, engine::OraType::Long);
    EXPECT_EQ(described[1].type, engine::OraType::Varchar2);
}

TEST_F(DictionaryThroughEngine, ColumnCommentsHaveOneRowPerColumn) {
    // The join yields a row for every column, and an uncommented column has a NULL comment, which
    // shows as an empty field after '|'.
    EXPECT_EQ(rows("select c.column_name, m.comments from all_tab_columns c, all_col_comments m "
                   "where c.owner='PLOM' and c.table_name='KUPCI' and m.owner=c.owner and m.table_name=c.table_name "
                   "and m.column_name=c.column_name order by c.column_id"),
              (Rows{"ID|", "IME|Ime kupca", "KRAJ|"}));
    EXPECT_EQ(rows("select table_type, comments from user_tab_comments where table_name='KUPCI'"), (Rows{"TABLE|Kupci"}));
}

TEST_F(DictionaryThroughEngine, ConstraintsIncludingNotNullChecksAsSysNames) {
    auto constraints = rows("select constraint_name, constraint_type, search_condition, r_owner, r_constraint_name, "
                            "status, delete_rule from all_constraints where owner='PLOM' and table_name='NAROCILA' "
                            "order by constraint_type, constraint_name");
    // The ordering puts the two C rows, the named check and the generated NOT NULL, before P and
    // R. CK_ZNESEK sorts ahead of the SYS_C name.
    ASSERT_EQ(constraints.size(), 4u);
    EXPECT_EQ(constraints[0], "CK_ZNESEK|C|ZNESEK > 0|||ENABLED|");
    // The generated name carries a number the test cannot know, so a regex accepts any digits
    // after SYS_C.
    EXPECT_TRUE(std::regex_match(constraints[1], std::regex(R"(SYS_C\d+\|C\|"ST" IS NOT NULL\|\|\|ENABLED\|)")))
        << constraints[1];
    EXPECT_EQ(constraints[2], "PK_NAROCILA|P||||ENABLED|");
    EXPECT_EQ(constraints[3], "FK_NAROCILA_KUPCI|R||PLOM|PK_KUPCI|ENABLED|CASCADE");
    // like '%K%' keeps the three named constraints and drops the SYS_C one. The check's position
    // is NULL, so its row ends empty.
    EXPECT_EQ(rows("select c.constraint_name, c.column_name, c.position from all_cons_columns c "
                   "where c.owner='PLOM' and c.table_name='NAROCILA' and c.constraint_name like '%K%' "
                   "order by c.constraint_name"),
              (Rows{"CK_ZNESEK|ZNESEK|", "FK_NAROCILA_KUPCI|KUPEC|1", "PK_NAROCILA|ST|1"}));
}

TEST_F(DictionaryThroughEngine, IndexesCarryTheirConstraintsNameAndColumns) {
    // The primary key's index takes the constraint's name and is UNIQUE; the explicit index is
    // NONUNIQUE.
    EXPECT_EQ(rows("select index_name, uniqueness, table_owner from all_indexes where owner='PLOM' and table_name='NAROCILA' "
                   "order by index_name"),
              (Rows{"NAROCILA_KUPEC|NONUNIQUE|PLOM", "PK_NAROCILA|UNIQUE|PLOM"}));
    EXPECT_EQ(rows("select index_name, column_name, column_position, descend from all_ind_columns "
                   "where table_owner='PLOM' and table_name='NAROCILA' order by index_name, column_position"),
              (Rows{"NAROCILA_KUPEC|KUPEC|1|ASC", "NAROCILA_KUPEC|ZNESEK|2|DESC", "PK_NAROCILA|ST|1|ASC"}));
    // Indexes that back no constraint, as the index utility finds them.
    EXPECT_EQ(rows("select i.index_name from all_indexes i where i.owner='PLOM' and i.table_name='NAROCILA' and not exists "
                   "(select 1 from all_constraints c where c.owner=i.owner and c.constraint_name=i.index_name)"),
              (Rows{"NAROCILA_KUPEC"}));
}

TEST_F(DictionaryThroughEngine, ObjectsWithTextTimestampsAndSequences) {
    // timestamp is text, so substr takes its date part; the regex expects date, then hours,
    // minutes and seconds, all joined by colons.
    auto objects = rows("select object_type, status, substr(timestamp, 1, 10), timestamp from all_objects "
                        "where owner='PLOM' and object_name='KUPCI'");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(std::regex_match(objects[0], std::regex(R"(TABLE\|VALID\|\d{4}-\d\d-\d\d\|\d{4}-\d\d-\d\d:\d\d:\d\d:\d\d)")))
        << objects[0];
    EXPECT_EQ(rows("select sequence_owner, sequence_name, increment_by, last_number from all_sequences "
                   "where sequence_name='SEQ_KUPCI'"),
              (Rows{"PLOM|SEQ_KUPCI|5|10"}));
    // The primary key's index is listed under its constraint name, and order by 1 puts INDEX
    // before SEQUENCE.
    EXPECT_EQ(rows("select object_type from user_objects where object_name in ('PK_KUPCI', 'SEQ_KUPCI') order by 1"),
              (Rows{"INDEX", "SEQUENCE"}));
}

TEST_F(DictionaryThroughEngine, UserViewsBelongToTheLoggedOnUser) {
    auto janez = db.logon("janez", "janez");
    // user_tables is scoped to the session's own user, while all_tables still shows janez plom's
    // KUPCI.
    EXPECT_EQ(EngineDatabase::rows(*janez, "select count(*) from user_tables"), (Rows{"0"}));
    EXPECT_EQ(EngineDatabase::rows(*janez, "select count(*) from all_tables where owner='PLOM' and table_name='KUPCI'"),
              (Rows{"1"}));
    // In 'KUPC_' the underscore matches exactly one character, so only KUPCI qualifies; PLOM_PR is
    // the tablespace it is expected to report.
    EXPECT_EQ(rows("select table_name, tablespace_name from user_tables where table_name like 'KUPC_' order by 1"),
              (Rows{"KUPCI|PLOM_PR"}));
}

TEST_F(DictionaryThroughEngine, ServerViewsNeedTheDictionaryRight) {
    auto janez = db.logon("janez", "janez");
    struct Case { const char* query; };
    // Each server view must fail for janez with code 942 and run for plom.
    for (Case c : {Case{"select count(*) from dba_users"}, Case{"select count(*) from v$session"},
                   Case{"select count(*) from dba_sys_privs"}}) {
        SCOPED_TRACE(c.query);
        try {
            EngineDatabase::rows(*janez, c.query);
            // Reached only when the query did not throw.
            ADD_FAILURE() << "no error";
        } catch (const engine::OraError& e) {
            EXPECT_EQ(e.code(), 942);
        }
        EXPECT_NO_THROW(rows(c.query));
    }
    // all_users and dual stay readable without the right.
    EXPECT_EQ(EngineDatabase::rows(*janez, "select count(*) from all_users where username='JANEZ'"), (Rows{"1"}));
    EXPECT_EQ(EngineDatabase::rows(*janez, "select dummy from dual"), (Rows{"X"}));
}

TEST_F(DictionaryThroughEngine, ServerStateViewsAsTheToolReadsThem) {
    // Only the banner row that begins with ORACLE is checked for the release number.
    auto banner = rows("select * from v$version where upper(banner) like 'ORACLE%'");
    ASSERT_FALSE(banner.empty());
    EXPECT_NE(banner.front().find("Release 19."), std::string::npos);
    EXPECT_EQ(rows("select value from v$parameter where name='compatible'"), (Rows{"19.0.0"}));
    // The seed is expected to grant ZDR exactly one privilege matching %RESTRICTED%.
    EXPECT_EQ(rows("select grantee from dba_sys_privs where grantee='ZDR' and privilege like '%RESTRICTED%'"), (Rows{"ZDR"}));
    // The worksheet finds its own call this way.
    EXPECT_EQ(rows("select count(*) from gv$session where user#=uid and status='ACTIVE' and last_call_et=0"), (Rows{"1"}));
    // The seed gives plom a database link ORVIAUDT with this username and host.
    EXPECT_EQ(rows("select username, host from user_db_links where user='PLOM' and db_link='ORVIAUDT'"),
              (Rows{"ORVI_AUDIT|DEMO"}));
    // Both tablespaces come from the seed; order by 1 fixes their order.
    EXPECT_EQ(rows("select tablespace_name from dba_tablespaces where tablespace_name like 'PLOM%' order by 1"),
              (Rows{"PLOM_IDX", "PLOM_PR"}));
}

} // namespace
