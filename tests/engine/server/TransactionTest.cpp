// Undo per session: rollback, logoff, statement-level atomicity, savepoints and DDL commits.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// owner holds t with rows 1 and 2 committed. other is a second session of a different user that
// reads t by its owner's name, so table() shows what another session sees.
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
    // After the rollback the session holds no open transaction.
    EXPECT_FALSE(owner->inTransaction());
}

TEST_F(Transactions, ExplainPlanRowsJoinTheTransactionAndGoWithItsRollback) {
    // This CREATE TABLE is DDL and runs before any change is pending, so the rollback below cannot
    // remove the plan table itself.
    exec(*owner, "create table plan_rows (statement_id varchar2(30), id number, parent_id number, "
                 "operation varchar2(30), options varchar2(30), object_name varchar2(30), position number)");
    exec(*owner, "insert into t values (3, 'three')");
    exec(*owner, "explain plan into plan_rows for select * from t where id = 1");
    // explain plan writes rows into plan_rows within the open transaction: rollback removes them
    // together with row 3, and a commit makes them visible to the other session.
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
    // The rollback undoes only owner's change to row 1. Row 2 keeps other's uncommitted change,
    // and other's later commit makes it stand.
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|theirs"}));
    other->commit();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|theirs"}));
}

TEST_F(Transactions, LogoffRollsBackWhatIsNotCommitted) {
    exec(*owner, "insert into t values (3, 'three')");
    exec(*owner, "update t set name = 'uno' where id = 1");
    // Resetting the pointer logs the session off, which undoes both uncommitted changes.
    owner.reset();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"}));
}

TEST_F(Transactions, CommitKeepsChangesAndAFollowingRollbackCannotUndoThem) {
    exec(*owner, "update t set name = 'uno' where id = 1");
    owner->commit();
    // Nothing is pending after the commit, so this rollback has no effect.
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|uno", "2|two"}));
}

TEST_F(Transactions, FailingMultiRowStatementUndoesOnlyItsOwnRows) {
    exec(*owner, "insert into t values (3, 'three')");
    // Rows 1 and 2 become 11 and 12; row 3 then collides with 12.
    int code = errorOf(*owner, "update t set id = decode(id, 3, 12, id + 10)");
    EXPECT_EQ(code, 1);
    // Only the failed update is undone; row 3, inserted earlier in the same transaction, stays
    // until the full rollback.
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
    // This undoes row 4 and the change to row 1, keeps row 3 from before the savepoint, and leaves
    // the transaction open.
    exec(*owner, "rollback to savepoint a");
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two", "3|three"}));
    EXPECT_TRUE(owner->inTransaction());
    // "commit work" is accepted as a plain commit.
    exec(*owner, "commit work");
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two", "3|three"}));
}

TEST_F(Transactions, RollbackToUnknownSavepointFails) {
    // A name never set as a savepoint fails with ORA-01086.
    EXPECT_EQ(errorOf(*owner, "rollback to nowhere"), 1086);
}

TEST_F(Transactions, DdlCommitsTheWorkBeforeIt) {
    exec(*owner, "insert into t values (3, 'three')");
    // The DDL commits the pending insert first, so the later rollback finds nothing to undo and
    // row 3 stays.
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
    // The cases run in order on one session, each starting from the state the previous one left.
    // Queries and ALTER SESSION open no transaction. FOR UPDATE, LOCK TABLE, and a DELETE that
    // matches no row open one. COMMIT, ROLLBACK and DDL close it.
    for (const auto& c : cases) {
        exec(*owner, c.statement);
        EXPECT_EQ(owner->inTransaction(), c.inTransaction) << c.statement;
    }
}

TEST_F(Transactions, SetTransactionMustComeFirst) {
    exec(*owner, "set transaction use rollback segment rbs1");
    exec(*owner, "insert into t values (3, 'three')");
    // SET TRANSACTION is allowed only as the first statement of a transaction, so after the insert
    // it fails with ORA-01453; after the commit it works again.
    EXPECT_EQ(errorOf(*owner, "set transaction use rollback segment rbs1"), 1453);
    owner->commit();
    EXPECT_EQ(errorOf(*owner, "set transaction use rollback segment rbs1"), 0);
}

TEST_F(Transactions, ReturningIntoWritesTheOutBind) {
    BindSet binds;
    binds.declare("r", OraType::Rowid);
    binds.declare("n", OraType::Varchar2);
    // RETURNING writes into the declared out binds. The rowid comes back as 18-character text, and
    // a new Rowid bind with that value finds the same row again: exactly one row is updated.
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
    // The rollback to s keeps exactly the rows from the first loop: ten rows, ids 10 to 19.
    EXPECT_EQ(rows(*owner, "select count(*), min(id), max(id) from t where id >= 10"), std::vector<std::string>{"10|10|19"});
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"}));
}

// A loop that inserts into one table and deletes from another keeps one undo entry for its run of
// inserted rows, across the deletes; a savepoint still ends that run, and a rollback of it all
// puts both tables back.
TEST_F(Transactions, RunOfInsertsBetweenOtherTablesChangesStopsAtASavepoint) {
    exec(*owner, "create table moved (id number, name varchar2(20))");
    // connect by level <= 6 yields ids 11 to 16, so t holds eight committed rows.
    exec(*owner, "insert into t select level + 10, 'n' || level from dual connect by level <= 6");
    owner->commit();
    const std::string move = "begin for r in (select id from t where id between %1 and %2 order by id) loop "
                             "insert into moved select * from t where id = r.id; delete t where id = r.id; end loop; end;";
    // Fills the block's two placeholders with the id range to move.
    auto moving = [&](int from, int to) {
        std::string block = move;
        block.replace(block.find("%1"), 2, std::to_string(from));
        block.replace(block.find("%2"), 2, std::to_string(to));
        return block;
    };
    exec(*owner, moving(11, 13));
    exec(*owner, "savepoint s");
    // Plain statements take no mark of their own: only the savepoint lies between the two runs.
    exec(*owner, "insert into moved select * from t where id = 14");
    exec(*owner, "delete t where id = 14");
    exec(*owner, moving(15, 16));
    // Six rows moved in all: 11 to 13 by the first block, 14 by plain statements, and 15 and 16 by
    // the second block.
    EXPECT_EQ(rows(*owner, "select count(*) from moved"), std::vector<std::string>{"6"});
    exec(*owner, "rollback to s");
    // Only the moves before the savepoint remain in moved; t gets back 14, 15 and 16, hence three
    // rows above 10.
    EXPECT_EQ(rows(*owner, "select min(id), max(id), count(*) from moved"), std::vector<std::string>{"11|13|3"});
    EXPECT_EQ(rows(*owner, "select count(*) from t where id > 10"), std::vector<std::string>{"3"});
    owner->rollback();
    EXPECT_EQ(rows(*owner, "select count(*) from moved"), std::vector<std::string>{"0"});
    // The full rollback restores the committed state: moved is empty and t again has rows 1, 2 and
    // 11 to 16.
    EXPECT_EQ(rows(*owner, "select count(*) from t"), std::vector<std::string>{"8"});
}

// Undo beyond its memory goes to SYS.UNDO$ inside the group, and a rollback to a savepoint or of
// everything reads it back from there as well as from memory.
TEST_F(Transactions, UndoBeyondItsMemoryIsRolledBackFromTheTable) {
    // A small cap makes the undo of the loops below overflow memory.
    db_->testHooks().setUndoMemoryCap(512);
    exec(*owner, "begin for i in 10 .. 59 loop insert into t values (i, 'new'); end loop; end;");
    exec(*owner, "begin for i in 10 .. 59 loop update t set name = 'x' || i where id = i; end loop; end;");
    exec(*owner, "savepoint s");
    exec(*owner, "update t set name = 'changed' where id in (1, 2)");
    exec(*owner, "begin for i in 10 .. 29 loop delete from t where id = i; end loop; end;");
    // SYS.UNDO$ is read directly through SQLite, filtered by this session's id; a nonzero count
    // shows that undo was written there.
    EXPECT_NE(db_->testHooks().querySqlite("SELECT count(*) FROM \"SYS.UNDO$\" WHERE \"SESSION_ID\" = " +
                                           std::to_string(owner->sessionId())),
              "0");
    exec(*owner, "rollback to s");
    // After the rollback to s, all 50 new rows keep the names x10 to x59 set before the savepoint,
    // the deleted rows 10 to 29 are back, and rows 1 and 2 have their old names.
    EXPECT_EQ(rows(*owner, "select count(*), min(name), max(name) from t where id >= 10"), std::vector<std::string>{"50|x10|x59"});
    EXPECT_EQ(rows(*owner, "select name from t where id < 10 order by id"), (std::vector<std::string>{"one", "two"}));
    owner->rollback();
    EXPECT_EQ(table(), (std::vector<std::string>{"1|one", "2|two"}));
}

TEST_F(Transactions, MissingBindFails) {
    // A placeholder with no bind declared fails with ORA-01008.
    EXPECT_EQ(errorOf(*owner, "select * from t where id = :nothing"), 1008);
}

} // namespace
