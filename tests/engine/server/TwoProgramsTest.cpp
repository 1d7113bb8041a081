// One program owns a database file: a second one is refused and changes nothing; once the owner
// is gone, the next open rolls back what it left uncommitted.
#include "ChildProgram.h"
#include "ServerFixture.h"


#include <sqlite3.h>

#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kRows = 5000;

// The other program: holds the database with kRows uncommitted rows in PLOM.T and answers its
// parent's words until its input ends.
TEST(TwoProgramsChild, HoldsUncommittedRows) {
    const char* path = childArgument();
    if (!path) GTEST_SKIP() << "started by the TwoPrograms tests";
    Server server;
    auto db = server.open(path);
    auto s = db->logon("plom", "plom");
    BindSet binds;
    s->execute("insert into t select n from src", binds);
    tellParent("ready");
    for (std::string word = hearParent(); !word.empty(); word = hearParent()) {
        if (word == "count") {
            BindSet none;
            auto result = s->execute("select count(*) from t", none);
            std::vector<Value> row;
            result.cursor->fetch(row);
            tellParent(std::to_string(row[0].asInteger()));
        } else if (word == "commit") {
            s->commit();
            tellParent("committed");
        }
    }
}

class TwoPrograms : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        auto s = logon("plom", "plom");
        exec(*s, "create table t (n number)");
        exec(*s, "create table src (n number)");
        exec(*s, "begin for i in 1 .. " + std::to_string(kRows) + " loop insert into src values (i); end loop; commit; end;");
        s.reset();
        db_.reset();   // this program lets go of the file; the child takes it
    }

    // Rows of PLOM.T as they stand in the file, read past the engine as any SQLite reader would.
    long long rowsInFile() {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file("db.kdb").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(raw, "SELECT count(*) FROM \"PLOM.T\"", -1, &q, nullptr);
        long long n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
        sqlite3_finalize(q);
        sqlite3_close(raw);
        return n;
    }

    // Waits until the child's uncommitted rows have reached the file, as its group commit puts them there.
    void waitForRowsInFile() {
        // The bound only ends a hung test.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (rowsInFile() != kRows && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(rowsInFile(), kRows) << "hung: the child's rows never reached the file";
    }

    void expectRefused(int ownerPid) {
        Server second;
        try {
            second.open(file("db.kdb"));
            ADD_FAILURE() << "a second program opened the file";
        } catch (const OraError& e) {
            EXPECT_EQ(e.code(), 1102);
            EXPECT_EQ(e.message(), "ORA-01102: cannot mount database in EXCLUSIVE mode '" + file("db.kdb") +
                                       "': it is open in another program (process " + std::to_string(ownerPid) + ")");
        }
    }

    long long countAfterReopen() {
        db_ = server_->open(file("db.kdb"));
        auto s = logon("plom", "plom");
        return std::stoll(rows(*s, "select count(*) from t").at(0));
    }
};

TEST_F(TwoPrograms, SecondOpenIsRefusedAndTheOwnersCommitKeepsItsRows) {
    ChildProgram child("TwoProgramsChild.HoldsUncommittedRows", file("db.kdb"));
    ASSERT_EQ(child.expectLine(), "ready");
    waitForRowsInFile();
    for (int attempt = 0; attempt < 3; ++attempt) expectRefused(child.pid());
    child.send("count");
    EXPECT_EQ(child.expectLine(), std::to_string(kRows));
    child.send("commit");
    EXPECT_EQ(child.expectLine(), "committed");
    child.send("");
    child.wait();
    EXPECT_EQ(countAfterReopen(), kRows);
}

TEST_F(TwoPrograms, OpenAfterTheOwnerWasKilledRollsItsRowsBack) {
    ChildProgram child("TwoProgramsChild.HoldsUncommittedRows", file("db.kdb"));
    ASSERT_EQ(child.expectLine(), "ready");
    waitForRowsInFile();
    expectRefused(child.pid());
    child.kill(SIGKILL);
    child.wait();
    EXPECT_EQ(countAfterReopen(), 0);
    EXPECT_EQ(db_->testHooks().querySqlite("SELECT count(*) FROM \"SYS.UNDO$\""), "0");
}

} // namespace
