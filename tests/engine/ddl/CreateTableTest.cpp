// CREATE TABLE: dictionary rows, refused definitions, and the enforcement of its constraints.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

class CreateTableTest : public DdlTest {};

TEST_F(CreateTableTest, RecordsColumnsWithOracleTypesAndLengths) {
    // Each column exercises a different type mapping.
    ddl("create table t (a varchar2(10 char) not null, b number(10,2), c char, d date, e integer, "
        "f long, g clob, h rowid, i raw(16), j number default 0, k timestamp, l float) tablespace users");
    // VARCHAR2(10 CHAR) records length 10. INTEGER becomes NUMBER with scale 0, and FLOAT gets
    // precision 126. TIMESTAMP is recorded as DATE, and the default 0 is kept as text.
    EXPECT_EQ(rows("SELECT c.\"NAME\", \"TYPE_NAME\", \"LENGTH\", \"PRECISION#\", \"SCALE\", \"NULLABLE\", \"DEFAULT$\" "
                   "FROM \"SYS.COL$\" c JOIN \"SYS.OBJ$\" o USING (\"OBJ#\") WHERE o.\"NAME\" = 'T' ORDER BY \"COL#\""),
              (std::vector<std::string>{"A|VARCHAR2|10|||0|", "B|NUMBER|22|10|2|1|", "C|CHAR|1|||1|",
                                        "D|DATE|7|||1|", "E|NUMBER|22||0|1|", "F|LONG|0|||1|", "G|CLOB|4000|||1|",
                                        "H|ROWID|10|||1|", "I|RAW|16|||1|", "J|NUMBER|22|||1|0", "K|DATE|7|||1|",
                                        "L|FLOAT|22|126||1|"}));
    // TYPE# 2 is recorded for the table. The last field is 1 because a new object's CTIME equals
    // its MTIME.
    EXPECT_EQ(scalar("SELECT \"TYPE#\" || '|' || \"STATUS\" || '|' || \"SQLITE_NAME\" || '|' || (\"CTIME\" = \"MTIME\") "
                     "FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'T'"),
              "2|1|PLOM.T|1");
    EXPECT_EQ(scalar("SELECT \"TABLESPACE\" FROM \"SYS.TAB$\""), "USERS");
    // One CREATE TABLE reports exactly one changed object, though it also writes columns and a
    // tablespace.
    EXPECT_EQ(context_.changed.size(), 1u);
}

TEST_F(CreateTableTest, TablespaceDefaultsToTheOwnersDefault) {
    ddl("create table t (a number)");
    EXPECT_EQ(scalar("SELECT \"TABLESPACE\" FROM \"SYS.TAB$\""), "PLOM_PR");
}

// The unnamed NOT NULL gets a SYS_C name and GENERATED NAME, and the named one keeps B_NN. The
// first field is 1 or 0 accordingly.
TEST_F(CreateTableTest, NotNullColumnsBecomeGeneratedCheckConstraints) {
    ddl("create table t (a number not null, b varchar2(5) constraint b_nn not null)");
    EXPECT_EQ(rows("SELECT \"NAME\" LIKE 'SYS_C%', \"TYPE\", \"SEARCH_CONDITION\", \"GENERATED\", \"STATUS\", "
                   "\"VALIDATED\" FROM \"SYS.CON$\" ORDER BY \"CON#\""),
              (std::vector<std::string>{"1|C|\"A\" IS NOT NULL|GENERATED NAME|ENABLED|VALIDATED",
                                        "0|C|\"B\" IS NOT NULL|USER NAME|ENABLED|VALIDATED"}));
    EXPECT_EQ(scalar("SELECT group_concat(\"NAME\") FROM \"SYS.CCOL$\""), "A,B");
}

TEST_F(CreateTableTest, KeysGetAnIndexNamedAfterTheConstraint) {
    ddl("create table t (id number constraint pk_t primary key, code varchar2(3), unique (code))");
    // The primary and unique keys each get a unique index of the same name as the constraint, over
    // their column.
    EXPECT_EQ(rows("SELECT c.\"TYPE\", c.\"NAME\" = o.\"NAME\", o.\"TYPE#\", i.\"UNIQUENESS\", k.\"NAME\" "
                   "FROM \"SYS.CON$\" c JOIN \"SYS.OBJ$\" o ON o.\"OBJ#\" = c.\"INDEX_OBJ#\" "
                   "JOIN \"SYS.IND$\" i ON i.\"OBJ#\" = o.\"OBJ#\" JOIN \"SYS.ICOL$\" k ON k.\"OBJ#\" = o.\"OBJ#\" "
                   "ORDER BY c.\"CON#\""),
              (std::vector<std::string>{"P|1|1|UNIQUE|ID", "U|1|1|UNIQUE|CODE"}));
    // A primary key column becomes NOT NULL.
    EXPECT_EQ(scalar("SELECT \"NULLABLE\" FROM \"SYS.COL$\" WHERE \"NAME\" = 'ID'"), "0");
}

TEST_F(CreateTableTest, ForeignKeyRecordsReferencedKeyAndDeleteRule) {
    ddl("create table p (id number primary key)");
    ddl("create table c (id number, p_id number constraint fk_c references p on delete cascade, "
        "q_id number, constraint fk_q foreign key (q_id) references plom.p (id))");
    // REFERENCES P without columns resolves to P's primary key, and the delete rule defaults to NO
    // ACTION.
    EXPECT_EQ(rows("SELECT c.\"NAME\", p.\"TYPE\", c.\"DELETE_RULE\" FROM \"SYS.CON$\" c "
                   "JOIN \"SYS.CON$\" p ON p.\"CON#\" = c.\"R_CON#\" ORDER BY c.\"NAME\""),
              (std::vector<std::string>{"FK_C|P|CASCADE", "FK_Q|P|NO ACTION"}));
}

// An empty setup means the case needs no earlier table.
struct RefusedTable {
    const char* setup;
    const char* statement;
    int code;
};

TEST_F(CreateTableTest, RefusesBadDefinitionsWithOracleErrors) {
    // Column names compare case-insensitively, so "a" and "A" clash with 957. A trailing semicolon
    // gives 911, and trailing words 933.
    const RefusedTable cases[] = {
        {"create table t (a number)", "create table t (b number)", 955},
        {"", "create table t (a number, A date)", 957},
        {"", "create table t (a numbr)", 902},
        {"", "create table t (a varchar2)", 906},
        {"", "create table t (a varchar2(4001))", 910},
        {"", "create table t (a number, primary key (b))", 904},
        {"create table t (a number constraint x_pk primary key)", "create table u (a number constraint x_pk unique)", 2264},
        {"", "create table direru.t (a number)", 1031},
        {"", "create table nobody.t (a number)", 1918},
        {"", "create table t (a number references missing)", 942},
        {"create table p (a number, b number)", "create table t (a number references p)", 2268},
        {"create table p (a number primary key, b number)", "create table t (b number references p (b))", 2270},
        {"", "create table t (a number primary key, b number primary key)", 2260},
        {"", "create table t (a number);", 911},
        {"", "create table t (a number) garbage", 933},
    };
    for (const auto& c : cases) {
        sqlite("SAVEPOINT t_case");
        // The savepoint also undoes the setup table, so each case starts from an empty schema.
        if (*c.setup) ddl(c.setup);
        EXPECT_EQ(ddlError(c.statement), c.code) << c.statement;
        sqlite("ROLLBACK TO t_case; RELEASE t_case");
    }
}

TEST_F(CreateTableTest, FailedStatementLeavesNothingBehind) {
    // The statement fails only at its second column's reference. The table and the primary key
    // index planned before it must not survive.
    EXPECT_EQ(ddlError("create table t (a number primary key, b number references missing)"), 942);
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.OBJ$\""), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'PLOM.%'"), "0");
}

TEST_F(CreateTableTest, AnotherSchemaNeedsCreateAnyTable) {
    context_.privileges = {"CREATE ANY TABLE"};
    ddl("create table direru.t (a number)");
    // Only the CREATE ANY TABLE privilege is granted, and the table lands in the named schema's
    // SQLite namespace.
    EXPECT_EQ(scalar("SELECT \"SQLITE_NAME\" FROM \"SYS.OBJ$\" WHERE \"OWNER#\" = 11"), "DIRERU.T");
}

TEST_F(CreateTableTest, ErrorCarriesTheOffsetOfTheFailingToken) {
    OraError e = ddlFailure("create table t (a number, a date)");
    EXPECT_EQ(e.code(), 957);
    // Offset 26 is the second "a": "create table t (" takes 16 characters, "a number, " 10 more.
    EXPECT_EQ(e.offset(), 26);
}

TEST_F(CreateTableTest, QuotedNamesKeepTheirCase) {
    ddl("create table \"Mixed\" (\"lower\" number)");
    // Quoted names keep their case, while the schema prefix in SQLITE_NAME is upper case.
    EXPECT_EQ(scalar("SELECT o.\"SQLITE_NAME\" || '|' || c.\"NAME\" FROM \"SYS.OBJ$\" o JOIN \"SYS.COL$\" c USING (\"OBJ#\")"),
              "PLOM.Mixed|lower");
}

TEST_F(CreateTableTest, StorageClausesAreAccepted) {
    // The storage and physical clauses parse without effect on the result. The table's tablespace
    // comes from its own TABLESPACE clause, not from the index's USING INDEX TABLESPACE.
    ddl("create table t (a number constraint t_pk primary key using index tablespace users enable) "
        "pctfree 10 initrans 2 storage (initial 64k next 1m) tablespace plom_pr nologging");
    EXPECT_EQ(scalar("SELECT \"TABLESPACE\" FROM \"SYS.TAB$\""), "PLOM_PR");
}

} // namespace engine::ddl::test
