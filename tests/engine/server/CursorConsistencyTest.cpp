// A PL/SQL cursor streams its rows, yet sees them as of its OPEN: what the loop (or anyone)
// changes in the table it reads does not show in the rows still to come.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// More rows than one batch of a streaming cursor.
constexpr int kRows = 1000;

class CursorConsistency : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        s = logon("plom", "plom");
        exec(*s, "create table t (id number primary key, name varchar2(20))");
        exec(*s, "create table seen (id number, name varchar2(20))");
        exec(*s, "begin for i in 1 .. " + std::to_string(kRows) + " loop insert into t values (i, 'n' || i); end loop; commit; end;");
    }

    std::unique_ptr<Session> s;
};

TEST_F(CursorConsistency, LoopDoesNotSeeTheRowsItInserts) {
    // (The guard only keeps a broken cursor from looping for ever.)
    exec(*s, "declare n number := 0; begin for r in (select id from t) loop n := n + 1; exit when n > 3 * " +
                 std::to_string(kRows) + "; insert into t values (r.id + 100000, 'copy'); end loop; "
                 "insert into seen values (-1, to_char(n)); end;");
    EXPECT_EQ(rows(*s, "select name from seen where id = -1"), std::vector<std::string>{std::to_string(kRows)});
}

TEST_F(CursorConsistency, LoopSeesTheValuesAsOfItsOpen) {
    exec(*s, "begin for r in (select id, name from t order by id) loop "
             "insert into seen values (r.id, r.name); update t set name = 'changed' where id = r.id + 1; end loop; end;");
    EXPECT_EQ(rows(*s, "select count(*) from seen where name <> 'n' || id"), std::vector<std::string>{"0"});
    EXPECT_EQ(rows(*s, "select count(*) from seen"), std::vector<std::string>{std::to_string(kRows)});
}

TEST_F(CursorConsistency, RowsDeletedOrRolledBackAfterTheOpenAreStillFetched) {
    exec(*s, "insert into t values (0, 'uncommitted')");
    exec(*s, "declare cursor c is select id, name from t order by id; r c%rowtype; n number := 0; begin "
             "open c; rollback; delete from t where id > 500; "
             "loop fetch c into r; exit when c%notfound; n := n + 1; end loop; "
             "close c; insert into seen values (-1, to_char(n)); end;");
    EXPECT_EQ(rows(*s, "select name from seen where id = -1"), std::vector<std::string>{std::to_string(kRows + 1)});
}

// A cursor handed to the client keeps its rows as of its open while another session changes
// and commits the table.
TEST_F(CursorConsistency, OpenCursorOfTheClientIgnoresAnotherSessionsCommit) {
    BindSet binds;
    binds.declare("c", OraType::Cursor);
    exec(*s, "begin open :c for select id from t; end;", binds);
    auto other = logon("system", "manager");
    exec(*other, "delete from plom.t where id > 10");
    other->commit();
    auto cursor = binds.find("c")->cursor;
    ASSERT_TRUE(cursor);
    std::vector<Value> row;
    int fetched = 0;
    while (cursor->fetch(row)) ++fetched;
    EXPECT_EQ(fetched, kRows);
}

} // namespace
