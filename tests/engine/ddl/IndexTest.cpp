// CREATE INDEX and DROP INDEX: dictionary rows, SQLite indexes, and the refusals.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

// T's key is named PK_T. Rows 1 and 2 share a = 'x' and rows 3 and 4 share NULL in both a and b,
// so a unique index on A cannot be built but one on B can.
class IndexTest : public DdlTest {
protected:
    IndexTest() {
        ddl("create table t (id number constraint pk_t primary key, a varchar2(10), b number)");
        sqlite(R"(INSERT INTO "PLOM.T" VALUES (1, 'x', 1), (2, 'x', 2), (3, NULL, NULL), (4, NULL, NULL))");
    }
};

TEST_F(IndexTest, CreateRecordsIndexAndItsColumns) {
    ddl("create index plom.t_ab on plom.t (a, b desc) tablespace users pctfree 10");
    // TYPE# 1 marks the index row; "tablespace users" is stored upper-cased, and pctfree is
    // accepted with nothing checked.
    EXPECT_EQ(scalar("SELECT o.\"TYPE#\" || '|' || i.\"UNIQUENESS\" || '|' || i.\"TABLESPACE\" FROM \"SYS.OBJ$\" o "
                     "JOIN \"SYS.IND$\" i USING (\"OBJ#\") WHERE o.\"NAME\" = 'T_AB'"),
              "1|NONUNIQUE|USERS");
    EXPECT_EQ(rows("SELECT k.\"NAME\", \"POS#\", \"DESCEND\" FROM \"SYS.ICOL$\" k JOIN \"SYS.OBJ$\" o USING (\"OBJ#\") "
                   "WHERE o.\"NAME\" = 'T_AB' ORDER BY \"POS#\""),
              (std::vector<std::string>{"A|1|ASC", "B|2|DESC"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'PLOM.T_AB'"), "1");
}

TEST_F(IndexTest, UniqueIndexEnforcesUnderItsOwnName) {
    ddl("create unique index t_b on t (b)");
    // The duplicate b = 2 is refused under the index's own name, yet a NULL b passes even though
    // two NULL rows already exist.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.T" VALUES (5, 'y', 2))"), "ORA-00001: unique constraint (PLOM.T_B) violated");
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.T" VALUES (5, 'y', NULL))"), "");
    ddl("drop index t_b");
    // Once the index is dropped, the same value goes in.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.T" VALUES (6, 'y', 2))"), "");
}

TEST_F(IndexTest, RefusalsCarryOracleNumbers) {
    // Each refusal is checked by its ORA number alone. The direru.t_x case fails on privilege
    // because the context was granted none.
    const std::pair<const char*, int> cases[] = {
        {"create index t_id on t (id)", 1408},
        {"create index pk_t on t (a)", 955},
        {"create unique index t_a on t (a)", 1452},
        {"create index t_x on t (nosuch)", 904},
        {"create index t_x on missing (a)", 942},
        {"create index direru.t_x on t (a)", 1031},
        {"drop index nosuch", 1418},
        {"drop index pk_t", 2429},
    };
    for (const auto& [statement, code] : cases) EXPECT_EQ(ddlError(statement), code) << statement;
}

TEST_F(IndexTest, IndexMayShareItsNameWithATable) {
    ddl("create table u (a number)");
    ddl("create index u on t (a)");
    // The index's SQLite name gets an "#index" suffix so it does not collide with the table
    // "PLOM.U".
    EXPECT_EQ(scalar("SELECT \"SQLITE_NAME\" FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'U' AND \"TYPE#\" = 1"), "PLOM.U#index");
}

} // namespace engine::ddl::test
