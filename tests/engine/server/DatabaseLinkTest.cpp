// Queries through a database link reach another database file of the same server.
#include "ServerFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Fixture with a second database file, remote.kdb, on the same server, whose table FAR holds one
// committed row, 42, plus three links owned by PLOM that the tests reach by the first part of
// their names (far@remote uses REMOTE.WORLD).
class DatabaseLinks : public ServerFixture {
protected:
    // The remote file is filled and committed before the resolver and links exist, so the tests
    // find its row already there.
    void SetUp() override {
        ServerFixture::SetUp();
        remote = server_->open(file("remote.kdb"));
        auto r = remote->logon("plom", "plom");
        exec(*r, "create table far (x number)");
        exec(*r, "insert into far values (42)");
        r->commit();
        // Maps a link's host to a database file: SELFDB loops back into this fixture's own file,
        // REMOTEDB goes to remote.kdb, and any other host gets an empty string.
        server_->setLinkResolver([this](const std::string& host) {
            if (host == "SELFDB") return file("db.kdb");
            return host == "REMOTEDB" ? file("remote.kdb") : std::string();
        });
        addLink("PLOM", "REMOTE.WORLD", "REMOTEDB");
        // Its host UNKNOWN gets the empty path, which UnknownLinkOrHostFails expects to end in
        // 12154.
        addLink("PLOM", "NOWHERE", "UNKNOWN");
        addLink("PLOM", "SELF.WORLD", "SELFDB");
    }

    // Writes the link straight into the SYS.LINK$ catalog table through SQLite, taking the owner's
    // number from SYS.USER$ by name. An owner name with no user inserts no row. Every link logs on
    // as PLOM with password PLOM.
    void addLink(const std::string& owner, const std::string& name, const std::string& host) {
        db_->testHooks().executeSqlite(
            "INSERT INTO \"SYS.LINK$\" (\"OWNER#\", \"NAME\", \"USERID\", \"PASSWORD\", \"HOST\") "
            "SELECT \"USER#\", '" + name + "', 'PLOM', 'PLOM', '" + host + "' FROM \"SYS.USER$\" WHERE \"NAME\" = '" +
            owner + "'");
    }

    // Kept open for the whole test, beside the fixture's own database.
    std::shared_ptr<Database> remote;
};

TEST_F(DatabaseLinks, QueryReadsTheRemoteTableAndOpensATransaction) {
    auto s = logon("plom", "plom");
    // A read through a link still starts the session's transaction.
    EXPECT_EQ(rows(*s, "select x from far@remote"), std::vector<std::string>{"42"});
    EXPECT_TRUE(s->inTransaction());
}

TEST_F(DatabaseLinks, UnknownLinkOrHostFails) {
    auto s = logon("plom", "plom");
    // MISSING has no catalog row at all, so it fails with 2019. NOWHERE has a row, but its host
    // resolves to nothing, so it fails with 12154.
    EXPECT_EQ(errorOf(*s, "select x from far@missing"), 2019);
    EXPECT_EQ(errorOf(*s, "select x from far@nowhere"), 12154);
}

TEST_F(DatabaseLinks, LinkIntoTheSameFileLeavesNoLockBehindForDdl) {
    auto s = logon("plom", "plom");
    exec(*s, "create table near (x number)");
    exec(*s, "insert into near values (7)");
    s->commit();
    EXPECT_EQ(rows(*s, "select x from near@self"), std::vector<std::string>{"7"});
    s->commit();
    // Had the read through SELF left a lock on NEAR, this drop would fail.
    EXPECT_EQ(errorOf(*s, "drop table near"), 0);
    EXPECT_EQ(errorOf(*s, "select x from near"), 942);
    EXPECT_EQ(errorOf(*s, "create table near (y number)"), 0);
    EXPECT_EQ(errorOf(*s, "select x from far@remote"), 0);
    EXPECT_EQ(errorOf(*s, "create table other (y number)"), 0);
}

TEST_F(DatabaseLinks, LinkIntoTheSameFileLeavesNoLockBehindForDdlAfterRollback) {
    auto s = logon("plom", "plom");
    exec(*s, "create table near (x number)");
    exec(*s, "create table near2 (x number)");
    EXPECT_EQ(rows(*s, "select count(*) from all_tables@self where owner = 'PLOM' and table_name like 'NEAR%'"),
              std::vector<std::string>{"2"});
    s->rollback();
    EXPECT_EQ(errorOf(*s, "drop table near"), 0);
    EXPECT_EQ(rows(*s, "select count(*) from near2@self"), std::vector<std::string>{"0"});
    EXPECT_EQ(errorOf(*s, "drop table near2"), 0);
}

TEST_F(DatabaseLinks, LinkIntoTheSameFileWithRowsPendingLeavesNoLockBehindForDdl) {
    auto s = logon("plom", "plom");
    exec(*s, "create table near (x number)");
    exec(*s, "insert into near values (1)");
    exec(*s, "insert into near values (2)");
    s->commit();
    BindSet binds;
    // The cursor is still open and has one of its two rows left while the table is dropped
    // underneath it.
    auto result = s->execute("select x from near@self", binds);
    std::vector<Value> row;
    ASSERT_TRUE(result.cursor->fetch(row));
    EXPECT_EQ(errorOf(*s, "drop table near"), 0);
    ASSERT_TRUE(result.cursor->fetch(row));
    // The remaining row still comes through after the drop, yet a fresh query over the link then
    // finds no table.
    EXPECT_EQ(text(row.at(0)), "2");
    EXPECT_FALSE(result.cursor->fetch(row));
    EXPECT_EQ(errorOf(*s, "select x from near@self"), 942);
}

TEST_F(DatabaseLinks, LinkIntoTheSameFileLeavesConstraintAndIndexDdlPossible) {
    auto s = logon("plom", "plom");
    exec(*s, "create table near (x number constraint ck_near check (x > 0), y number)");
    exec(*s, "create index near_y on near (y)");
    exec(*s, "insert into near values (1, 2)");
    s->commit();
    // Each DDL runs right after a read through the link, so a lock left by that read would make
    // the DDL fail.
    for (const char* ddl : {"alter table near disable constraint ck_near", "alter table near enable constraint ck_near",
                            "drop index near_y", "alter table near drop constraint ck_near"}) {
        EXPECT_EQ(rows(*s, "select count(*) from near@self"), std::vector<std::string>{"1"}) << ddl;
        EXPECT_EQ(errorOf(*s, ddl), 0) << ddl;
    }
    EXPECT_EQ(rows(*s, "select count(*) from user_constraints@self where table_name = 'NEAR'"),
              std::vector<std::string>{"0"});
    s->commit();
    EXPECT_EQ(errorOf(*s, "alter table near add constraint ck_near check (x > 0) disable"), 0);
}

TEST_F(DatabaseLinks, ALoopbackWritesInsideTheSessionsTransaction) {
    auto s = logon("plom", "plom");
    exec(*s, "create table near (id number primary key, txt varchar2(10))");
    exec(*s, "insert into near values (1, 'A')");
    s->commit();

    exec(*s, "update near@self set txt = 'B' where id = 1");
    exec(*s, "insert into near@self (id, txt) values (2, 'C')");
    // Writes through the loopback show up in the session's own plain query before any commit.
    EXPECT_EQ(rows(*s, "select txt from near order by id"), (std::vector<std::string>{"B", "C"}));
    // The rollback undoes the writes and frees their rows for another session.
    auto other = logon("plom", "plom");
    s->rollback();
    EXPECT_EQ(rows(*s, "select txt from near order by id"), std::vector<std::string>{"A"});
    // Returning 0 shows the rollback released the row lock on id 1.
    EXPECT_EQ(errorOf(*other, "update near set txt = 'D' where id = 1"), 0);
    other->rollback();

    exec(*s, "update near@self set txt = 'E' where id = 1");
    s->commit();
    // The other session sees E only after the commit made it durable.
    EXPECT_EQ(rows(*other, "select txt from near"), std::vector<std::string>{"E"});
    // A key the table already holds is refused through the link as well.
    EXPECT_EQ(errorOf(*s, "insert into near@self values (1, 'F')"), 1);
}

TEST_F(DatabaseLinks, WritingIntoAnotherFileIsNotImplemented) {
    auto s = logon("plom", "plom");
    // Writes into another file fail with 3001, and the remote row stays 42.
    EXPECT_EQ(errorOf(*s, "update far@remote set x = 1"), 3001);
    EXPECT_EQ(errorOf(*s, "insert into far@remote values (1)"), 3001);
    EXPECT_EQ(rows(*s, "select x from far@remote"), std::vector<std::string>{"42"});
}

} // namespace
