// The triggers behind constraints answer DML with Oracle's errors and constraint names.
#include "DdlTestDatabase.h"

namespace engine::ddl::test {

// P carries named primary and unique keys plus the composite UK_AB; C references P through FK_C,
// with a NOT NULL NAME and sized columns; K and N reference P with cascade and set-null delete
// rules.
class EnforcementTest : public DdlTest {
protected:
    EnforcementTest() {
        ddl("create table p (id number constraint pk_p primary key, code varchar2(3) constraint uk_p unique, "
            "a number, b number, constraint uk_ab unique (a, b))");
        ddl("create table c (id number primary key, p_id number constraint fk_c references p, "
            "name varchar2(5) constraint nn_name not null, qty number(5,2), flag char(1))");
        ddl("create table k (p_id number constraint fk_k references p on delete cascade)");
        ddl("create table n (p_id number constraint fk_n references p on delete set null)");
        // The rows go in through SQLite directly, the same path the tests use. P row 1 has a = 1,
        // b = NULL, which the UK_AB cases below collide with, and C row 10 makes P row 1 a parent.
        sqlite(R"(INSERT INTO "PLOM.P" VALUES (1, 'ONE', 1, NULL), (2, 'TWO', NULL, NULL), (3, NULL, NULL, NULL))");
        sqlite(R"(INSERT INTO "PLOM.C" VALUES (10, 1, 'x', 1, 'Y'))");
    }
};

// The expected message is a prefix of the actual error text, not the whole text.
struct DmlCase {
    const char* dml;
    const char* message;   // "" when the statement succeeds
};

TEST_F(EnforcementTest, DmlViolationsFailWithOracleMessages) {
    // 'čćžšđ' is five characters but more bytes, so it fits VARCHAR2(5) only if length counts
    // characters. (4, 1, NULL) clashes with seeded row 1's (1, NULL), while (NULL, NULL) never
    // does.
    const DmlCase cases[] = {
        {R"(INSERT INTO "PLOM.C" (id, p_id) VALUES (11, 1))",
         R"(ORA-01400: cannot insert NULL into ("PLOM"."C"."NAME"))"},
        {R"(INSERT INTO "PLOM.C" (id, name) VALUES (NULL, 'x'))", R"(ORA-01400: cannot insert NULL into ("PLOM"."C"."ID"))"},
        {R"(UPDATE "PLOM.C" SET name = NULL)", R"(ORA-01407: cannot update ("PLOM"."C"."NAME") to NULL)"},
        {R"(INSERT INTO "PLOM.C" (id, name) VALUES (11, 'abcdef'))",
         R"(ORA-12899: value too large for column "PLOM"."C"."NAME" (actual: 6, maximum: 5))"},
        {R"(INSERT INTO "PLOM.C" (id, name) VALUES (11, 'čćžšđ'))", ""},
        {R"(UPDATE "PLOM.C" SET flag = 'NO')",
         R"(ORA-12899: value too large for column "PLOM"."C"."FLAG" (actual: 2, maximum: 1))"},
        {R"(INSERT INTO "PLOM.C" (id, name, qty) VALUES (11, 'x', 1000))",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {R"(INSERT INTO "PLOM.C" (id, name) VALUES (10, 'x'))", "ORA-00001: unique constraint (PLOM.SYS_C"},
        {R"(INSERT INTO "PLOM.P" (id, code) VALUES (4, 'ONE'))", "ORA-00001: unique constraint (PLOM.UK_P) violated"},
        {R"(UPDATE "PLOM.P" SET code = 'TWO' WHERE id = 1)", "ORA-00001: unique constraint (PLOM.UK_P) violated"},
        {R"(UPDATE "PLOM.P" SET code = code, a = a)", ""},
        {R"(INSERT INTO "PLOM.P" (id, code) VALUES (4, NULL))", ""},
        {R"(INSERT INTO "PLOM.P" (id, a, b) VALUES (4, 1, NULL))", "ORA-00001: unique constraint (PLOM.UK_AB) violated"},
        {R"(INSERT INTO "PLOM.P" (id, a, b) VALUES (4, NULL, NULL))", ""},
        {R"(INSERT INTO "PLOM.P" (id, a, b) VALUES (4, 1, 2))", ""},
        {R"(INSERT INTO "PLOM.C" (id, p_id, name) VALUES (11, 99, 'x'))",
         "ORA-02291: integrity constraint (PLOM.FK_C) violated - parent key not found"},
        {R"(INSERT INTO "PLOM.C" (id, p_id, name) VALUES (11, NULL, 'x'))", ""},
        {R"(UPDATE "PLOM.C" SET p_id = 98)", "ORA-02291: integrity constraint (PLOM.FK_C) violated - parent key not found"},
        {R"(DELETE FROM "PLOM.P" WHERE id = 1)", "ORA-02292: integrity constraint (PLOM.FK_C) violated - child record found"},
        {R"(UPDATE "PLOM.P" SET id = 7 WHERE id = 1)",
         "ORA-02292: integrity constraint (PLOM.FK_C) violated - child record found"},
        {R"(DELETE FROM "PLOM.P" WHERE id = 2)", ""},
    };
    // Each case runs inside a savepoint that is rolled back afterwards, so every case sees only
    // the fixture's rows; e.g. a successful insert of id 4 does not make a later id 4 case fail.
    for (const auto& c : cases) {
        sqlite("SAVEPOINT t_case");
        std::string error = sqlite(c.dml);
        // Cutting the error to the expected length lets "ORA-00001: unique constraint (PLOM.SYS_C"
        // match whatever generated name follows for C's unnamed key.
        if (*c.message == '\0') EXPECT_EQ(error, "") << c.dml;
        else EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << c.dml;
        sqlite("ROLLBACK TO t_case; RELEASE t_case");
    }
}

TEST_F(EnforcementTest, DeleteRulesCascadeAndSetNull) {
    sqlite(R"(DELETE FROM "PLOM.C")");
    sqlite(R"(INSERT INTO "PLOM.K" VALUES (2), (2), (3))");
    sqlite(R"(INSERT INTO "PLOM.N" VALUES (2), (3))");
    // Deleting P row 2 removes both K rows holding 2 through the cascade and sets N's 2 to NULL,
    // leaving K = {3} and N = {NULL, 3}.
    EXPECT_EQ(sqlite(R"(DELETE FROM "PLOM.P" WHERE id = 2)"), "");
    EXPECT_EQ(rows(R"(SELECT p_id FROM "PLOM.K")"), (std::vector<std::string>{"3"}));
    // ORDER BY rowid keeps insertion order, so the nulled row comes first.
    EXPECT_EQ(rows(R"(SELECT coalesce(p_id, 'null') FROM "PLOM.N" ORDER BY rowid)"),
              (std::vector<std::string>{"null", "3"}));
}

TEST_F(EnforcementTest, RowMayReferenceItselfThroughASelfReferencingKey) {
    ddl("create table tree (id number primary key, parent number constraint fk_tree references tree)");
    // Row 1 names itself as parent within the same statement, and row 2 then finds row 1.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.TREE" VALUES (1, 1), (2, 1))"), "");
    // Parent 4 exists in no row, so the insert must fail; only the code is compared.
    EXPECT_EQ(sqlite(R"(INSERT INTO "PLOM.TREE" VALUES (3, 4))").substr(0, 9), "ORA-02291");
}

TEST_F(EnforcementTest, NumbersKeepIntegerOrRealStorage) {
    // The values are given as text, yet they must be stored as integer 12 and real 1.5.
    sqlite(R"(INSERT INTO "PLOM.C" (id, name, qty) VALUES ('12', 'x', '1.50'))");
    EXPECT_EQ(scalar(R"(SELECT typeof(id) || '|' || typeof(qty) FROM "PLOM.C" WHERE id = 12)"), "integer|real");
}

TEST_F(EnforcementTest, TableWithoutConstraintsHasNoTriggers) {
    ddl("create table plain (a number, b date)");
    // With no constraints, no trigger may exist whose tbl_name is the SQLite name "PLOM.PLAIN".
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'PLOM.PLAIN'"), "0");
}

TEST_F(EnforcementTest, DefaultsAreFilledBySqlite) {
    ddl("create table d (a number default 5, b varchar2(10) default 'x', c date default sysdate, "
        "e varchar2(30) default user, f number default -1, g varchar2(3) default '')");
    sqlite(R"(INSERT INTO "PLOM.D" (a) VALUES (1))");
    // sysdate comes from ORA_SYSDATE (2460000.5) and user from ORA_USER (PLOM); the empty-string
    // default reads back as NULL.
    EXPECT_EQ(scalar(R"(SELECT a || '|' || b || '|' || c || '|' || e || '|' || f || '|' || coalesce(g, 'null') FROM "PLOM.D")"),
              "1|x|2460000.5|PLOM|-1|null");
}

} // namespace engine::ddl::test
