// DROP TABLE, TRUNCATE TABLE, RENAME and COMMENT ON.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

// Each test starts with parent P holding id 1 and child C holding (10, 1), which refers to it
// through FK_C. Both rows go in by raw SQLite inserts.
class TableMaintenanceTest : public DdlTest {
protected:
    TableMaintenanceTest() {
        ddl("create table p (id number constraint pk_p primary key, name varchar2(10))");
        ddl("create table c (id number, p_id number constraint fk_c references p)");
        sqlite(R"(INSERT INTO "PLOM.P" VALUES (1, 'one'))");
        sqlite(R"(INSERT INTO "PLOM.C" VALUES (10, 1))");
    }
};

TEST_F(TableMaintenanceTest, DropReferencedTableNeedsCascadeConstraints) {
    // A plain DROP is refused while FK_C points at P. With CASCADE CONSTRAINTS, only C is left in
    // OBJ$, and no constraint remains, since PK_P and FK_C both go.
    EXPECT_EQ(ddlError("drop table p"), 2449);
    ddl("drop table p cascade constraints purge");
    EXPECT_EQ(scalar("SELECT group_concat(\"NAME\") FROM \"SYS.OBJ$\""), "C");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.CON$\""), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE tbl_name = 'PLOM.P'"), "0");
    // The child no longer checks a parent that is gone.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" VALUES (11, 99))"), "");
}

TEST_F(TableMaintenanceTest, DropChildLetsParentRowsGo) {
    ddl("drop table c");
    // With C gone, deleting parent rows meets no child check. A second drop finds no table.
    EXPECT_EQ(sqlite(R"(DELETE FROM "PLOM.P")"), "");
    EXPECT_EQ(ddlError("drop table c"), 942);
}

TEST_F(TableMaintenanceTest, TruncateEmptiesUnlessReferencedByEnabledKeys) {
    // TRUNCATE of P is refused while FK_C is enabled. C is truncated first, so when FK_C is
    // enabled again no child row stands in its way. Afterwards, inserting p_id 1 fails against the
    // now-empty parent.
    EXPECT_EQ(ddlError("truncate table p"), 2266);
    ddl("truncate table c");
    EXPECT_EQ(scalar(R"(SELECT count(*) FROM "PLOM.C")"), "0");
    ddl("alter table c disable constraint fk_c");
    ddl("truncate table p drop storage");
    EXPECT_EQ(scalar(R"(SELECT count(*) FROM "PLOM.P")"), "0");
    ddl("alter table c enable constraint fk_c");
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" VALUES (10, 1))").substr(0, 9), "ORA-02291");
}

TEST_F(TableMaintenanceTest, CommentsReplaceEarlierOnes) {
    ddl("comment on table p is 'Parents'");
    ddl("comment on column plom.p.name is 'Name'");
    ddl("comment on column p.name is 'The name'");
    // COL# is NULL for the table comment, shown as '-'. The second comment on NAME, column 2,
    // replaced the first, whether or not the table was qualified.
    EXPECT_EQ(rows("SELECT coalesce(\"COL#\", '-'), \"COMMENT$\" FROM \"SYS.COM$\" ORDER BY \"COL#\""),
              (std::vector<std::string>{"-|Parents", "2|The name"}));
    EXPECT_EQ(ddlError("comment on column p.nosuch is 'x'"), 904);
    EXPECT_EQ(ddlError("comment on table nosuch is 'x'"), 942);
}

TEST_F(TableMaintenanceTest, RenameKeepsConstraintsWorking) {
    ddl("rename p to parent");
    // FK_C follows the renamed parent and still checks against PARENT, both for a child insert and
    // for a parent delete.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" VALUES (11, 2))"),
              "ORA-02291: integrity constraint (PLOM.FK_C) violated - parent key not found");
    EXPECT_EQ(sqlite(R"(DELETE FROM "PLOM.PARENT")").substr(0, 9), "ORA-02292");
    // A qualified old name is refused, and so is renaming onto a name that is already taken.
    EXPECT_EQ(ddlError("rename plom.c to d"), 1765);
    EXPECT_EQ(ddlError("rename c to parent"), 955);
}

} // namespace engine::ddl::test
