// ALTER TABLE: column changes keep rows and rowids; constraint changes validate existing rows.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

// Parent P has primary key PK_P and rows 1 and 2. Child C has no constraints and rows 10→1 and
// 11→2, NOTE NULL on the second. Rows go straight into the SQLite tables through sqlite().
class AlterTableTest : public DdlTest {
protected:
    AlterTableTest() {
        ddl("create table p (id number constraint pk_p primary key, name varchar2(10))");
        ddl("create table c (id number, p_id number, note varchar2(20))");
        sqlite(R"(INSERT INTO "PLOM.P" VALUES (1, 'one'), (2, 'two'))");
        sqlite(R"(INSERT INTO "PLOM.C" VALUES (10, 1, 'a'), (11, 2, NULL))");
    }
    // Lists NAME:TYPE:LENGTH:NULLABLE per column, in COL# order, joined by spaces. NULLABLE is 1
    // for a nullable column and 0 after NOT NULL, as the expectations below show.
    std::string columns(const char* table) {
        return scalar(std::string("SELECT group_concat(c.\"NAME\" || ':' || \"TYPE_NAME\" || ':' || \"LENGTH\" || ':' || "
                                  "\"NULLABLE\", ' ') FROM (SELECT * FROM \"SYS.COL$\" ORDER BY \"COL#\") c "
                                  "JOIN \"SYS.OBJ$\" o USING (\"OBJ#\") WHERE o.\"NAME\" = '") + table + "'");
    }
    // Returns "STATUS|VALIDATED" of the named constraint, for example "ENABLED|NOT VALIDATED".
    std::string conStatus(const char* name) {
        return scalar(std::string("SELECT \"STATUS\" || '|' || \"VALIDATED\" FROM \"SYS.CON$\" WHERE \"NAME\" = '") + name + "'");
    }
};

TEST_F(AlterTableTest, AddColumnsKeepsRowsAndFillsDefaults) {
    // Taken before the ALTERs, so the last check can show that adding columns did not rebuild the
    // table under new rowids.
    std::string rowids = scalar(R"(SELECT group_concat(rowid) FROM "PLOM.C")");
    ddl("alter table c add (flag char(1) default 'N', amount number(10,2))");
    ddl("alter table c add created date");
    // Lengths come from the type, not the declaration: NUMBER(10,2) still records 22, and DATE
    // records 7.
    EXPECT_EQ(columns("C"), "ID:NUMBER:22:1 P_ID:NUMBER:22:1 NOTE:VARCHAR2:20:1 FLAG:CHAR:1:1 AMOUNT:NUMBER:22:1 "
                            "CREATED:DATE:7:1");
    // Existing rows receive FLAG's default 'N'. AMOUNT has no default, so it stays empty.
    EXPECT_EQ(rows(R"(SELECT id, flag, amount FROM "PLOM.C" ORDER BY id)"), (std::vector<std::string>{"10|N|", "11|N|"}));
    EXPECT_EQ(scalar(R"(SELECT group_concat(rowid) FROM "PLOM.C")"), rowids);
}

TEST_F(AlterTableTest, ModifyChangesLengthDefaultAndNullability) {
    ddl("alter table c modify (note varchar2(30) default 'x')");
    ddl("alter table c modify id not null");
    EXPECT_EQ(columns("C"), "ID:NUMBER:22:0 P_ID:NUMBER:22:1 NOTE:VARCHAR2:30:1");
    // Once ID is NOT NULL, a NULL insert fails with ORA-01400 through the table's enforcement. The
    // check reads only the code prefix.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" (id) VALUES (NULL))").substr(0, 9), "ORA-01400");
    ddl("alter table c modify id null");
    EXPECT_EQ(columns("C"), "ID:NUMBER:22:1 P_ID:NUMBER:22:1 NOTE:VARCHAR2:30:1");
    // An empty result means the insert succeeded, so NOT NULL was really lifted, not just changed
    // in COL$.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" (id) VALUES (NULL))"), "");
    // The default set by MODIFY applies to the row inserted without NOTE.
    EXPECT_EQ(scalar(R"(SELECT note FROM "PLOM.C" WHERE id IS NULL)"), "x");
}

TEST_F(AlterTableTest, AddedForeignKeyIsEnforcedAndNamed) {
    // REFERENCES without a column list takes P's primary key. The quoted name is stored as written
    // and shows up in the error messages.
    ddl("alter table c add constraint \"FK_C\" foreign key (p_id) references plom.p");
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" VALUES (12, 5, NULL))"),
              "ORA-02291: integrity constraint (PLOM.FK_C) violated - parent key not found");
    // Parent 1 still has child 10, so the delete is refused.
    EXPECT_EQ(sqlite(R"(DELETE FROM "PLOM.P" WHERE id = 1)"),
              "ORA-02292: integrity constraint (PLOM.FK_C) violated - child record found");
}

TEST_F(AlterTableTest, DisabledConstraintIsNotEnforcedAndEnablingValidatesRows) {
    ddl("alter table c add constraint fk_c foreign key (p_id) references p");
    ddl("alter table c disable constraint fk_c");
    EXPECT_EQ(conStatus("FK_C"), "DISABLED|NOT VALIDATED");
    // With FK_C disabled, the orphan 12→5 goes in.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" VALUES (12, 5, NULL))"), "");
    // Plain ENABLE also validates, and orphan 12 fails that.
    OraError e = ddlFailure("alter table c enable constraint fk_c");
    EXPECT_EQ(e.message(), "ORA-02298: cannot validate (PLOM.FK_C) - parent keys not found");
    // NOVALIDATE enables without checking existing rows, but new rows are checked again, as the
    // ORA-02291 for 13→6 shows.
    ddl("alter table c enable novalidate constraint fk_c");
    EXPECT_EQ(conStatus("FK_C"), "ENABLED|NOT VALIDATED");
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.C" VALUES (13, 6, NULL))").substr(0, 9), "ORA-02291");
    sqlite(R"(DELETE FROM "PLOM.C" WHERE id = 12)");
    // With the orphan deleted, VALIDATE succeeds.
    ddl("alter table c enable validate constraint fk_c");
    EXPECT_EQ(conStatus("FK_C"), "ENABLED|VALIDATED");
}

TEST_F(AlterTableTest, AddingOrEnablingAViolatedConstraintFails) {
    // Adds a second row with ID 10, NULL P_ID and NOTE 'abc'. Duplicates, NULLs and a too-long
    // value are what make most of the cases below fail.
    sqlite(R"(INSERT INTO "PLOM.C" VALUES (10, NULL, 'abc'))");
    // Code 0 marks a statement expected to succeed; its effect is undone by the savepoint like the
    // rest.
    const std::pair<const char*, int> cases[] = {
        {"alter table c add constraint pk_c primary key (id)", 2437},
        {"alter table c add constraint uk_c unique (id)", 2299},
        {"alter table c add constraint pk_c primary key (p_id)", 1449},
        {"alter table c modify p_id not null", 2296},
        {"alter table c add constraint fk_c foreign key (id) references p", 2298},
        {"alter table c add constraint fk_c foreign key (note) references p (name)", 2270},
        {"alter table c add x number not null", 1758},
        {"alter table c add id number", 1430},
        {"alter table c modify note varchar2(1)", 1441},
        {"alter table c modify note number", 1439},
        {"alter table c modify note null", 1451},
        {"alter table c drop constraint nope", 2443},
        {"alter table c drop column nope", 904},
        {"alter table c disable constraint nope", 2431},
        {"alter table p drop column name", 0},
        {"alter table missing add x number", 942},
    };
    for (const auto& [statement, code] : cases) {
        // Each case runs inside its own savepoint and is rolled back, so no case sees what an
        // earlier one changed.
        sqlite("SAVEPOINT t_case");
        EXPECT_EQ(ddlError(statement), code) << statement;
        sqlite("ROLLBACK TO t_case; RELEASE t_case");
    }
}

TEST_F(AlterTableTest, PrimaryKeyWithDependentsNeedsCascade) {
    ddl("alter table c add constraint fk_c foreign key (p_id) references p");
    // While FK_C depends on PK_P, dropping or disabling the key and dropping its column are all
    // refused, each with its own code.
    EXPECT_EQ(ddlError("alter table p drop primary key"), 2273);
    EXPECT_EQ(ddlError("alter table p disable constraint pk_p"), 2297);
    EXPECT_EQ(ddlError("alter table p drop column id"), 12992);
    // CASCADE disables the dependent FK_C along with PK_P.
    ddl("alter table p disable constraint pk_p cascade");
    EXPECT_EQ(conStatus("FK_C"), "DISABLED|NOT VALIDATED");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.OBJ$\" WHERE \"TYPE#\" = 1"), "0");   // its index went with it
    ddl("alter table p enable constraint pk_p");
    // Enabling the key creates its index again under the constraint's name.
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'PK_P' AND \"TYPE#\" = 1"), "1");
    ddl("alter table p drop primary key cascade");
    // Zero remain because C's FK_C and P's PK_P were the only constraints, and CASCADE removes
    // both.
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.CON$\""), "0");
}

TEST_F(AlterTableTest, DropColumnRemovesItsConstraintsAndIndexes) {
    ddl("alter table c add constraint uk_note unique (note)");
    ddl("create index c_pid on c (p_id)");
    // Both columns go in one statement, and with them the unique constraint on NOTE and the index
    // on P_ID.
    ddl("alter table c drop (note, p_id)");
    EXPECT_EQ(columns("C"), "ID:NUMBER:22:1");
    // Only PK_P's index may remain.
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.OBJ$\" WHERE \"TYPE#\" = 1 AND \"NAME\" <> 'PK_P'"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM \"SYS.CON$\" WHERE \"NAME\" = 'UK_NOTE'"), "0");
    EXPECT_EQ(rows(R"(SELECT * FROM "PLOM.C" ORDER BY id)"), (std::vector<std::string>{"10", "11"}));
}

TEST_F(AlterTableTest, RenamesFollowThroughTheDictionary) {
    // Both constraints are disabled so that the existing NULL note does not stop them being added.
    ddl("alter table c add constraint ck_note check (note is not null) disable");
    ddl("alter table c modify note not null disable");
    ddl("alter table c rename column note to remark");
    // The rename rewrites both stored conditions. The user's keeps its own casing with the new
    // quoted name, and the generated NOT NULL condition stays in upper case.
    EXPECT_EQ(rows("SELECT \"SEARCH_CONDITION\" FROM \"SYS.CON$\" WHERE \"TYPE\" = 'C' ORDER BY \"CON#\""),
              (std::vector<std::string>{"\"REMARK\" is not null", "\"REMARK\" IS NOT NULL"}));
    ddl("alter table c rename to child");
    EXPECT_EQ(scalar(R"(SELECT count(*) FROM "PLOM.CHILD")"), "2");
    // Renaming the table also renames its SQLite table, recorded in SQLITE_NAME.
    EXPECT_EQ(scalar("SELECT \"SQLITE_NAME\" FROM \"SYS.OBJ$\" WHERE \"NAME\" = 'CHILD'"), "PLOM.CHILD");
    ddl("rename child to c2");
    EXPECT_EQ(scalar(R"(SELECT count(*) FROM "PLOM.C2")"), "2");
    ddl("alter table p rename constraint pk_p to pk_parent");
    // After the constraint rename, enforcement reports the new name.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.P" VALUES (1, 'x'))"), "ORA-00001: unique constraint (PLOM.PK_PARENT) violated");
}

} // namespace engine::ddl::test
