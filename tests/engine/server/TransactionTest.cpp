// Undo per session: rollback, logoff, statement-level atomicity, savepoints and DDL commits.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class Transactions : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        owner = logon("plom", "plom");
        exec(*owner, "create table t (id number primary key, name varchar2(20))");
        exec(*owner, "insert into t values (1, 'one')");
        exec(*owner, "insert into t values (2, 'two')");
        owner->commit();
        other = logon("system", "manager");
    }

    std::vector<std::string> table() { return rows(*other, "select id, name from plom.t order by id"); }

    std::unique_ptr<Session> owner;
    std::unique_ptr<Session> other;
};

TEST_F(Transactions, RollbackUndoesInsertUpdateAndDeleteOfTheSession) {
    exec(*owner, "insert into t values (3, 'three')");
    exec(*owner, "update t set name = 'uno' where id = 1");
    exec(*owner, "delete from t where id = 2");
    // Other sessions read uncommitted rows: a documented difference from Oracle.
    EXPECT_EQ(table(), (std::vector<std::string>{"1|uno", "3|three"}));
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"}));
    EXPECT_FALSE(owner->inTransaction());
}

TEST_F(Transactions, ExplainPlanRowsJoinTheTransactionAndGoWithItsRollback) {
    exec(*owner, "create table plan_rows (statement_id varchar2(30), id number, parent_id number, "
                 "operation varchar2(30), options varchar2(30), object_name varchar2(30), position number)");
    exec(*owner, "insert into t values (3, 'three')");
    exec(*owner, "explain plan into plan_rows for select * from t where id = 1");
    EXPECT_TRUE(owner->inTransaction());
    EXPECT_NE(rows(*owner, "select count(*) from plan_rows"), std::vector<std::string>{"0"});
    owner->rollback();
    EXPECT_EQ(rows(*owner, "select count(*) from plan_rows"), std::vector<std::string>{"0"});
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"})) << "the explain committed nothing before it";

    exec(*owner, "explain plan into plan_rows for select * from t");
    owner->commit();
    EXPECT_NE(rows(*other, "select count(*) from plom.plan_rows"), std::vector<std::string>{"0"});
}

TEST_F(Transactions, RollbackLeavesOtherSessionsChangesAlone) {
    exec(*owner, "update t set name = 'mine' where id = 1");
    exec(*other, "update plom.t set name = 'theirs' where id = 2");
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|theirs"}));
    other->commit();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|theirs"}));
}

TEST_F(Transactions, LogoffRollsBackWhatIsNotCommitted) {
    exec(*owner, "insert into t values (3, 'three')");
    exec(*owner, "update t set name = 'uno' where id = 1");
    owner.reset();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"}));
}

TEST_F(Transactions, CommitKeepsChangesAndAFollowingRollbackCannotUndoThem) {
    exec(*owner, "update t set name = 'uno' where id = 1");
    owner->commit();
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|uno", "2|two"}));
}

TEST_F(Transactions, FailingMultiRowStatementUndoesOnlyItsOwnRows) {
    exec(*owner, "insert into t values (3, 'three')");
    // Rows 1 and 2 become 11 and 12; row 3 then collides with 12.
    int code = errorOf(*owner, "update t set id = decode(id, 3, 12, id + 10)");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(rows(*owner, "select id, name from t order by id"),
              (std::vector<std::string>{"1|one", "2|two", "3|three"}));
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"}));
}

TEST_F(Transactions, RollbackToSavepointKeepsEarlierWork) {
    exec(*owner, "insert into t values (3, 'three')");
    exec(*owner, "savepoint a");
    exec(*owner, "insert into t values (4, 'four')");
    exec(*owner, "update t set name = 'x' where id = 1");
    exec(*owner, "rollback to savepoint a");
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two", "3|three"}));
    EXPECT_TRUE(owner->inTransaction());
    exec(*owner, "commit work");
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two", "3|three"}));
}

TEST_F(Transactions, RollbackToUnknownSavepointFails) {
    EXPECT_EQ(errorOf(*owner, "rollback to nowhere"), 1086);
}

TEST_F(Transactions, DdlCommitsTheWorkBeforeIt) {
    exec(*owner, "insert into t values (3, 'three')");
    exec(*owner, "create table u (x number)");
    EXPECT_FALSE(owner->inTransaction());
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two", "3|three"}));
}

TEST_F(Transactions, InTransactionFlagFollowsTheStatements) {
    struct Case {
        const char* statement;
        bool inTransaction;
    } cases[] = {
        {"select * from t", false},
        {"alter session set nls_date_format = 'DD.MM.YYYY'", false},
        {"select * from t for update", true},
        {"commit", false},
        {"lock table t in share mode", true},
        {"rollback", false},
        {"delete from t where id = 99", true},
        {"create table v (x number)", false},
    };
    for (const auto& c : cases) {
        exec(*owner, c.statement);
        EXPECT_EQ(owner->inTransaction(), c.inTransaction) << c.statement;
    }
}

TEST_F(Transactions, SetTransactionMustComeFirst) {
    exec(*owner, "set transaction use rollback segment rbs1");
    exec(*owner, "insert into t values (3, 'three')");
    EXPECT_EQ(errorOf(*owner, "set transaction use rollback segment rbs1"), 1453);
    owner->commit();
    EXPECT_EQ(errorOf(*owner, "set transaction use rollback segment rbs1"), 0);
}

TEST_F(Transactions, ReturningIntoWritesTheOutBind) {
    BindSet binds;
    binds.declare("r", OraType::Rowid);
    binds.declare("n", OraType::Varchar2);
    exec(*owner, "insert into t values (5, 'five') returning rowid, name into :r, :n", binds);
    ASSERT_TRUE(binds.find("r")->value.isText());
    EXPECT_EQ(binds.find("r")->value.asText().size(), 18u);
    EXPECT_EQ(binds.find("n")->value.asText(), "five");
    BindSet byRow;
    byRow.declare("r", OraType::Rowid).value = binds.find("r")->value;
    EXPECT_EQ(exec(*owner, "update t set name = 'FIVE' where rowid = :r", byRow), 1);
}

// Consecutive inserted rows share one undo entry; a savepoint in the middle of such a run still
// splits it, so that a rollback to it takes back only the rows after it.
TEST_F(Transactions, SavepointInsideARunOfInsertsKeepsTheRowsBeforeIt) {
    exec(*owner, "begin for i in 10 .. 19 loop insert into t values (i, 'a'); end loop; end;");
    exec(*owner, "savepoint s");
    exec(*owner, "begin for i in 20 .. 29 loop insert into t values (i, 'b'); end loop; end;");
    exec(*owner, "rollback to s");
    EXPECT_EQ(rows(*owner, "select count(*), min(id), max(id) from t where id >= 10"), std::vector<std::string>{"10|10|19"});
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"}));
}

// Undo beyond its memory goes to SYS.UNDO$ inside the group, and a rollback to a savepoint or of
// everything reads it back from there as well as from memory.
TEST_F(Transactions, UndoBeyondItsMemoryIsRolledBackFromTheTable) {
    db_->testHooks().setUndoMemoryCap(512);
    exec(*owner, "begin for i in 10 .. 59 loop insert into t values (i, 'new'); end loop; end;");
    exec(*owner, "begin for i in 10 .. 59 loop update t set name = 'x' || i where id = i; end loop; end;");
    exec(*owner, "savepoint s");
    exec(*owner, "update t set name = 'changed' where id in (1, 2)");
    exec(*owner, "begin for i in 10 .. 29 loop delete from t where id = i; end loop; end;");
    EXPECT_NE(db_->testHooks().querySqlite("SELECT count(*) FROM \"SYS.UNDO$\" WHERE \"SESSION_ID\" = " +
                                           std::to_string(owner->sessionId())),
              "0");
    exec(*owner, "rollback to s");
    EXPECT_EQ(rows(*owner, "select count(*), min(name), max(name) from t where id >= 10"), std::vector<std::string>{"50|x10|x59"});
    EXPECT_EQ(rows(*owner, "select name from t where id < 10 order by id"), (std::vector<std::string>{"one", "two"}));
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"}));
}

TEST_F(Transactions, MissingBindFails) {
    EXPECT_EQ(errorOf(*owner, "select * from t where id = :nothing"), 1008);
}

} // namespace
