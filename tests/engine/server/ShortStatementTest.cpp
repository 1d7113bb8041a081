// Which DML runs inside the group uninterrupted: one row it names, on a table whose triggers or
// cascading keys cannot reach further.
#include "ServerFixture.h"

#include "engine/server/DatabaseState.h"
#include "engine/server/SessionState.h"
#include "engine/server/SqlCompilation.h"

using namespace engine;
using namespace engine::testing;

namespace {

// The fixture covers four shapes that decide most cases: t has a primary key and a unique code,
// parent and child are linked by a cascading foreign key, and audited carries a row trigger.
class ShortStatements : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        s = logon("plom", "plom");
        exec(*s, "create table t (id number primary key, code varchar2(10), name varchar2(20))");
        exec(*s, "create unique index t_code on t (code)");
        exec(*s, "create table parent (id number primary key)");
        exec(*s, "create table child (id number primary key, p number references parent on delete cascade)");
        exec(*s, "create table audited (id number primary key, name varchar2(20))");
        // The trigger body does nothing; its presence alone makes DML on audited long.
        exec(*s, "create or replace trigger audited_bi before insert on audited for each row begin null; end;");
    }

    // Compiles the text without running it and reads the shortStatement flag. Both binds are
    // declared so texts using :r or :id compile. The lock object lives until return, so the whole
    // compilation runs under it.
    bool isShort(const std::string& sql) {
        BindSet binds;
        binds.declare("r", OraType::Rowid);
        binds.declare("id", OraType::Number);
        server::StatementLock lock(db_->state(), &s->state());
        return server::compileStatement(db_->state(), s->state(), sql, binds)->shortStatement;
    }

    std::unique_ptr<Session> s;
};

// A statement is short when it touches one row named by equality on the primary key, the unique
// code or rowid. Extra AND terms keep it short. OR, aggregates, joins, inline views, subqueries in
// values or keys, ranges, and id = id (no value) make it long. Deleting a child is short, but
// deleting a parent is long because the delete cascades.
TEST_F(ShortStatements, OneNamedRowOnAPlainTableIsShort) {
    struct Case {
        const char* sql;
        bool isShort;
    } cases[] = {
        {"insert into t values (1, 'a', 'x')", true},
        {"insert into t (id, name) values (:id, upper('x') || sysdate)", true},
        {"insert into t select id, null, null from parent", false},
        {"insert into t select id, null, null from parent where id = :id", true},
        {"insert into t select id + 1, code, name from t where code = 'a'", true},
        {"insert into t select id, null, null from parent where id = :id or id = 2", false},
        {"insert into t select max(id), null, null from parent where id = :id", false},
        {"insert into t select p.id, null, null from parent p, child c where p.id = :id and c.id = 1", false},
        {"insert into t select id, null, null from (select id from parent) where id = :id", false},
        {"insert into audited select id, null from parent where id = :id", false},
        {"insert into t values ((select max(id) + 1 from t), 'a', 'x')", false},
        {"update t set name = 'x' where id = 1", true},
        {"update t set name = 'x' where id = :id and name is null", true},
        {"update t set name = 'x' where code = 'a'", true},
        {"update t set name = 'x' where rowid = :r", true},
        {"update t set name = 'x' where id > 1", false},
        {"update t set name = 'x' where id = id", false},
        {"update t set name = (select 'y' from dual) where id = 1", false},
        {"update t set name = 'x' where id = (select max(id) from t)", false},
        {"delete from t where id = :id", true},
        {"delete from t where name = 'x'", false},
        {"delete from child where id = 1", true},
        {"delete from parent where id = 1", false},
        {"insert into audited values (1, 'x')", false},
        {"update audited set name = 'x' where id = 1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isShort(c.sql), c.isShort) << c.sql;
}

// A row copied by key runs inside the group: a failed copy leaves the transaction's earlier
// rows, a rollback takes the copies back, and a commit makes them stand for everyone.
TEST_F(ShortStatements, RowCopiedByKeyStandsOrFallsWithItsTransaction) {
    // Two committed parent rows give the copies below a source; id 3 does not exist.
    exec(*s, "insert into parent values (1)");
    exec(*s, "insert into parent values (2)");
    exec(*s, "commit");
    // The copy names parent's key, so it runs as a short statement and inserts one row with code
    // c1.
    EXPECT_EQ(exec(*s, "insert into t select id, 'c' || id, null from parent where id = 1"), 1);
    // A short statement that finds no row inserts nothing and reports 0, without an error.
    EXPECT_EQ(exec(*s, "insert into t select id, null, null from parent where id = 3"), 0);
    // Copying id 1 again breaks t's primary key (ORA-00001); only that statement is undone, and
    // row 1 from before stays.
    EXPECT_EQ(errorOf(*s, "insert into t select id, 'x', null from parent where id = 1"), 1);
    EXPECT_EQ(rows(*s, "select id, code from t"), std::vector<std::string>{"1|c1"});
    exec(*s, "rollback");
    EXPECT_EQ(rows(*s, "select count(*) from t"), std::vector<std::string>{"0"});
    exec(*s, "insert into t select id, 'c' || id, null from parent where id = 2");
    exec(*s, "commit");
    // A new session of the same user sees only the committed copy, since the rollback removed the
    // first one.
    auto other = logon("plom", "plom");
    EXPECT_EQ(rows(*other, "select id, code from t"), std::vector<std::string>{"2|c2"});
}

} // namespace
