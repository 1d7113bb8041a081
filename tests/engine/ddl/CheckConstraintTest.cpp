// CHECK constraints: compiled conditions in the triggers, Oracle's NULL rule, validation.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

// CK_STATUS is declared on a column, and CK_RANGE at table level over two columns.
class CheckConstraintTest : public DdlTest {
protected:
    CheckConstraintTest() {
        ddl("create table t (id number, status varchar2(1) constraint ck_status check (status in ('A', 'B')), "
            "lo number, hi number, constraint ck_range check (lo <= hi))");
    }
};

TEST_F(CheckConstraintTest, ViolatingRowsFailAndNullConditionsPass) {
    // Follows Oracle's rule: a condition that is NULL (status NULL, or hi NULL) lets the row in.
    // Only a condition that is false fails.
    const std::pair<const char*, const char*> cases[] = {
        {R"(INSERT INTO "PLOM.T" (id, status) VALUES (1, 'A'))", ""},
        {R"(INSERT INTO "PLOM.T" (id, status) VALUES (1, 'C'))", "ORA-02290: check constraint (PLOM.CK_STATUS) violated"},
        {R"(INSERT INTO "PLOM.T" (id, status) VALUES (1, NULL))", ""},
        {R"(INSERT INTO "PLOM.T" (id, lo, hi) VALUES (1, 5, 1))", "ORA-02290: check constraint (PLOM.CK_RANGE) violated"},
        {R"(INSERT INTO "PLOM.T" (id, lo, hi) VALUES (1, 5, NULL))", ""},
    };
    for (const auto& [dml, message] : cases) {
        sqlite("SAVEPOINT t_case");
        EXPECT_EQ(sqlite(dml), message) << dml;
        sqlite("ROLLBACK TO t_case; RELEASE t_case");
    }
    sqlite(R"(INSERT INTO "PLOM.T" (id, status) VALUES (1, 'A'))");
    // The check also runs on UPDATE, not just on INSERT.
    EXPECT_EQ(sqlite(R"(UPDATE "PLOM.T" SET status = 'X')"), "ORA-02290: check constraint (PLOM.CK_STATUS) violated");
}

TEST_F(CheckConstraintTest, ConditionIsKeptAsWritten) {
    EXPECT_EQ(scalar("SELECT \"SEARCH_CONDITION\" FROM \"SYS.CON$\" WHERE \"NAME\" = 'CK_STATUS'"),
              "status in ('A', 'B')");
    // Every column named in the condition is recorded in SYS.CCOL$, here both LO and HI.
    EXPECT_EQ(rows("SELECT k.\"NAME\" FROM \"SYS.CCOL$\" k JOIN \"SYS.CON$\" c USING (\"CON#\") "
                   "WHERE c.\"NAME\" = 'CK_RANGE' ORDER BY 1"),
              (std::vector<std::string>{"HI", "LO"}));
}

TEST_F(CheckConstraintTest, EnablingOverViolatingRowsFails) {
    ddl("alter table t disable constraint ck_range");
    sqlite(R"(INSERT INTO "PLOM.T" (id, lo, hi) VALUES (1, 5, 1))");
    EXPECT_EQ(ddlFailure("alter table t enable constraint ck_range").message(),
              "ORA-02293: cannot validate (PLOM.CK_RANGE) - check constraint violated");
    // Adding a constraint validates existing rows as well: the row with id 1 fails id > 1.
    EXPECT_EQ(ddlError("alter table t add constraint ck_id check (id > 1)"), 2293);
}

TEST_F(CheckConstraintTest, UnknownColumnInConditionIsRefused) {
    OraError e = ddlFailure("alter table t add constraint ck_x check (nosuch > 1)");
    EXPECT_EQ(e.code(), 904);
    // The offset is zero-based and points at "nosuch": it is the 41st character after the opening
    // "alter".
    EXPECT_EQ(e.offset(), 41);
}

} // namespace engine::ddl::test
