// Opening a file whose previous process left uncommitted changes behind rolls them back.
#include "ServerFixture.h"


using namespace engine;
using namespace engine::testing;

namespace {

class Recovery : public ServerFixture {};

// Copies the database file with its write-ahead log while a session still has uncommitted
// changes: the copy is what a crash of this process would leave on disk.
TEST_F(Recovery, ReopenedCopyHasUncommittedChangesUndone) {
    auto s = logon("plom", "plom");
    exec(*s, "create table t (id number, name varchar2(20))");
    exec(*s, "insert into t values (1, 'one')");
    exec(*s, "insert into t values (2, 'two')");
    s->commit();
    exec(*s, "insert into t values (3, 'three')");
    exec(*s, "update t set name = 'uno' where id = 1");
    exec(*s, "delete from t where id = 2");

    for (const char* suffix : {"", "-wal"}) {
        std::string from = file("db.kdb") + suffix;
        if (std::filesystem::exists(from)) std::filesystem::copy_file(from, file("crashed.kdb") + suffix);
    }
    Server other;
    auto crashed = other.open(file("crashed.kdb"));
    auto reader = crashed->logon("plom", "plom");
    EXPECT_EQ(rows(*reader, "select id, name from t order by id"), (std::vector<std::string>{"1|one", "2|two"}));
    // Nothing is left to undo a second time.
    EXPECT_EQ(crashed->testHooks().querySqlite("SELECT count(*) FROM \"SYS.UNDO$\""), "0");
}

TEST_F(Recovery, CommittedWorkSurvivesAReopen) {
    {
        auto s = logon("plom", "plom");
        exec(*s, "create table t (id number)");
        exec(*s, "insert into t values (1)");
        s->commit();
        exec(*s, "insert into t values (2)");
    }
    db_.reset();
    db_ = server_->open(file("db.kdb"));
    auto s = logon("plom", "plom");
    EXPECT_EQ(rows(*s, "select id from t"), std::vector<std::string>{"1"});
}

} // namespace
