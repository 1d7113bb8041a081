// Which rules need a trigger once SQLite's own constraints carry the rest, and how a table of an
// earlier version (every rule in its trigger, none in the table) goes on working and takes the
// new form at its first DDL without losing a row.
#include "../EngineTestDatabase.h"

#include "engine/TestHooks.h"

namespace engine::testing {

// Runs against a full engine database with a PLOM session; sqlite() reads the underlying SQLite
// store through test hooks, outside the session.
class NativeConstraintTest : public EngineTestDatabase {
protected:
    NativeConstraintTest() : EngineTestDatabase("kv-native-") {}

    void SetUp() override {
        EngineTestDatabase::SetUp();
        // The session is opened only after the base SetUp has prepared the database.
        plom_ = logon("PLOM", "PLOM");
    }

    std::string sqlite(const std::string& query) { return db_->testHooks().querySqlite(query); }

    // Any nonzero trigger count for the SQLite table name counts as having a trigger.
    bool hasTrigger(const std::string& sqliteTable) {
        return sqlite("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = '" + sqliteTable + "'") != "0";
    }

    // Success gives "no error", so each expectation compares one string either way.
    std::string failure(const std::string& statement) {
        try {
            exec(*plom_, statement);
        } catch (const OraError& e) {
            return e.message();
        }
        return "no error";
    }

    std::unique_ptr<Session> plom_;
};

TEST_F(NativeConstraintTest, OnlyRulesSqliteWordsDifferentlyKeepATrigger) {
    exec(*plom_, "create table parent (id number(6) primary key)");
    struct Case {
        const char* definition;   // of table T, then the DDL that follows, if any
        const char* alter;
        bool trigger;
    };
    // Composite unique keys over nullable columns, a unique index over nullable columns and a
    // foreign key keep a trigger, since SQLite treats NULLs in a unique key as distinct. The same
    // key over NOT NULL columns, or a disabled check, needs none.
    const Case cases[] = {
        {"id number primary key, code varchar2(5) not null unique, qty number(5,2) check (qty > 0), d date", "", false},
        {"a number not null, b varchar2(3) not null, constraint uk_t unique (a, b)", "", false},
        {"a number, b varchar2(3), constraint uk_t unique (a, b)", "", true},
        {"a number, b number check (b > 0) disable", "", false},
        {"a number", "alter table t add constraint uk_t unique (a)", false},
        {"a number not null, b number not null", "alter table t add constraint pk_t primary key (a, b)", false},
        {"a number, b number", "create unique index ux_t on t (a, b)", true},
        {"a number(6) references parent", "", true},
        {"a number check (a > 0)", "alter table t modify a not null", false},
    };
    // Each case creates T, applies its optional DDL, checks, then drops T so the next case starts
    // fresh.
    for (const auto& c : cases) {
        exec(*plom_, std::string("create table t (") + c.definition + ")");
        if (*c.alter) exec(*plom_, c.alter);
        EXPECT_EQ(hasTrigger("PLOM.T"), c.trigger) << c.definition << " / " << c.alter;
        exec(*plom_, "drop table t");
    }
    // A parent's delete rule is its trigger; a key only referenced needs none on insert.
    EXPECT_FALSE(hasTrigger("PLOM.PARENT"));
}

TEST_F(NativeConstraintTest, NovalidateRuleStaysInTheTriggerAndLetsOldRowsBe) {
    exec(*plom_, "create table t (a number, b varchar2(3))");
    exec(*plom_, "insert into t values (-1, 'x')");
    exec(*plom_, "insert into t values (1, 'x')");
    // NOVALIDATE leaves row -1 in place while new rows are checked; the disabled unique key adds
    // nothing to enforce.
    exec(*plom_, "alter table t add constraint ck_t check (a > 0) enable novalidate");
    exec(*plom_, "alter table t add constraint uk_t unique (b) disable");
    EXPECT_TRUE(hasTrigger("PLOM.T"));
    EXPECT_EQ(failure("insert into t values (-2, 'y')"), "ORA-02290: check constraint (PLOM.CK_T) violated");
    EXPECT_EQ(rows(*plom_, "select a from t order by a"), (std::vector<std::string>{"-1", "1"}));
    exec(*plom_, "delete from t where a < 0");
    // Once the bad row is gone and the rule is validated, it moves into SQLite's own check, the
    // trigger disappears, and the error text stays the same.
    exec(*plom_, "alter table t enable validate constraint ck_t");
    EXPECT_FALSE(hasTrigger("PLOM.T"));
    EXPECT_EQ(failure("insert into t values (-2, 'y')"), "ORA-02290: check constraint (PLOM.CK_T) violated");
}

TEST_F(NativeConstraintTest, TableOfAnEarlierVersionWorksAndTakesTheNewFormAtItsFirstDdl) {
    exec(*plom_, "create table legacy (id number primary key, name varchar2(5) not null)");
    exec(*plom_, "insert into legacy values (10, 'ten')");
    exec(*plom_, "insert into legacy values (20, 'twen')");
    exec(*plom_, "commit");
    // What an earlier version wrote: bare columns, every rule in a BEFORE trigger.
    db_->testHooks().executeSqlite(R"(
        CREATE TABLE "PLOM.LEGACY#old" ("ID" NUMERIC, "NAME" TEXT);
        INSERT INTO "PLOM.LEGACY#old" (rowid, "ID", "NAME") SELECT rowid, "ID", "NAME" FROM "PLOM.LEGACY";
        DROP TABLE "PLOM.LEGACY";
        ALTER TABLE "PLOM.LEGACY#old" RENAME TO "PLOM.LEGACY";
        CREATE TRIGGER "PLOM.LEGACY#check_insert" BEFORE INSERT ON "PLOM.LEGACY" FOR EACH ROW BEGIN
        SELECT CASE
          WHEN NEW."NAME" IS NULL THEN RAISE(ABORT, 'ORA-01400: cannot insert NULL into ("PLOM"."LEGACY"."NAME")')
          WHEN length(NEW."NAME") > 5 THEN KV_RAISE('ORA-12899: value too large for column "PLOM"."LEGACY"."NAME" (actual: ' || length(NEW."NAME") || ', maximum: 5)')
          WHEN EXISTS (SELECT 1 FROM "PLOM.LEGACY" WHERE "ID" = NEW."ID") THEN RAISE(ABORT, 'ORA-00001: unique constraint (PLOM.PK_OLD) violated')
        END; END;)");
    // The rowid:ID pairs are captured before conversion, to prove that the first DDL keeps every
    // existing row's rowid.
    const std::string rowids = sqlite(R"(SELECT group_concat(rowid || ':' || "ID", ',') FROM "PLOM.LEGACY")");

    const std::pair<const char*, const char*> refused[] = {
        {"insert into legacy values (30, null)", R"(ORA-01400: cannot insert NULL into ("PLOM"."LEGACY"."NAME"))"},
        {"insert into legacy values (30, 'thirty')",
         R"(ORA-12899: value too large for column "PLOM"."LEGACY"."NAME" (actual: 6, maximum: 5))"},
    };
    for (const auto& [statement, message] : refused) EXPECT_EQ(failure(statement), message) << statement;
    // 'thir' is four characters, within the limit of five.
    exec(*plom_, "insert into legacy values (30, 'thir')");

    // This is the table's first DDL under the new code, so it converts: the trigger goes and its
    // rules move into the table.
    exec(*plom_, "alter table legacy add constraint ck_legacy check (id < 100)");
    EXPECT_FALSE(hasTrigger("PLOM.LEGACY"));
    // Only rows below 30 are compared, because row 30 was added after the capture.
    EXPECT_EQ(sqlite(R"(SELECT group_concat(rowid || ':' || "ID", ',') FROM "PLOM.LEGACY" WHERE "ID" < 30)"), rowids);
    EXPECT_EQ(rows(*plom_, "select name from legacy order by id"), (std::vector<std::string>{"ten", "twen", "thir"}));
    for (const auto& [statement, message] : refused) EXPECT_EQ(failure(statement), message) << statement;
    // Only the text up to the constraint name is compared, because the old trigger said PK_OLD and
    // the dictionary holds another name.
    EXPECT_EQ(failure("insert into legacy values (10, 'again')").substr(0, 31), "ORA-00001: unique constraint (P");
    EXPECT_EQ(failure("insert into legacy values (100, 'big')"), "ORA-02290: check constraint (PLOM.CK_LEGACY) violated");
}

// Rows of an earlier version's table may break a rule the dictionary holds as valid; SQLite's
// constraints would refuse them, so the table keeps its trigger, and the DDL does not fail.
TEST_F(NativeConstraintTest, RowsBreakingARuleKeepTheTableInItsTriggerRatherThanFailTheDdl) {
    exec(*plom_, "create table odd (id number, name varchar2(3) not null)");
    exec(*plom_, "insert into odd values (1, 'abc')");
    exec(*plom_, "commit");
    // This old form has no trigger at all, and it adds (2, 'too long'), which breaks NAME's
    // three-character limit.
    db_->testHooks().executeSqlite(R"(
        CREATE TABLE "PLOM.ODD#old" ("ID" NUMERIC, "NAME" TEXT);
        INSERT INTO "PLOM.ODD#old" SELECT * FROM "PLOM.ODD";
        INSERT INTO "PLOM.ODD#old" VALUES (2, 'too long');
        DROP TABLE "PLOM.ODD";
        ALTER TABLE "PLOM.ODD#old" RENAME TO "PLOM.ODD";)");
    // Conversion would fail on row 2, so the table keeps a trigger and the ALTER still succeeds.
    exec(*plom_, "alter table odd add constraint ck_odd check (id > 0)");
    EXPECT_TRUE(hasTrigger("PLOM.ODD"));
    // No working copy named "PLOM.ODD#..." may be left behind.
    EXPECT_EQ(sqlite("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'PLOM.ODD#%'"), "0");
    EXPECT_EQ(rows(*plom_, "select name from odd order by id"), (std::vector<std::string>{"abc", "too long"}));
    // All three rules, the old two and the new check, are enforced by the trigger.
    const std::pair<const char*, const char*> refused[] = {
        {"insert into odd values (3, 'long')", R"(ORA-12899: value too large for column "PLOM"."ODD"."NAME" (actual: 4, maximum: 3))"},
        {"insert into odd values (3, null)", R"(ORA-01400: cannot insert NULL into ("PLOM"."ODD"."NAME"))"},
        {"insert into odd values (-3, 'x')", "ORA-02290: check constraint (PLOM.CK_ODD) violated"},
    };
    for (const auto& [statement, message] : refused) EXPECT_EQ(failure(statement), message) << statement;
}

} // namespace engine::testing
