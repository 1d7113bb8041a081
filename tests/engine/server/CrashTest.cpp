// A program killed at a random point of a mixed workload keeps Oracle's two promises: after the
// next open every committed transaction is there whole, and no uncommitted change is.
#include "ChildProgram.h"
#include "ServerFixture.h"

#include "engine/TestHooks.h"

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kIterations = 8;
constexpr int kWriters = 3;

// Writer k runs transactions j = 1, 2, ... each of which replaces all of its rows in WORK by m
// rows tagged j and sets its row in COUNTER to (j, m); it commits or rolls back as the seed says,
// telling its parent "B k j commit|rollback" before and "C k j" once the commit returned. Its
// statements mix short ones (inserts, the update by key) with long ones (the delete, an
// INSERT ... SELECT, a PL/SQL loop). One more session holds a transaction it never commits.
void writer(Database& db, int k, unsigned seed, std::mutex& out) {
    auto s = db.logon("plom", "plom");
    std::mt19937 random(seed * 31 + k);
    BindSet none;
    std::int64_t j = 0;
    {
        auto result = s->execute("select txn from counter where s = " + std::to_string(k), none);
        std::vector<Value> row;
        if (result.cursor->fetch(row)) j = row[0].asInteger();
    }
    for (;;) {
        ++j;
        const bool commit = random() % 4 != 0;
        const int m = 1 + static_cast<int>(random() % 30);
        {
            std::lock_guard lock(out);
            tellParent("B " + std::to_string(k) + " " + std::to_string(j) + (commit ? " commit" : " rollback"));
        }
        const std::string tag = std::to_string(k) + ", " + std::to_string(j);
        s->execute("delete from work where s = " + std::to_string(k), none);
        switch (random() % 3) {
        case 0:
            for (int r = 1; r <= m; ++r) s->execute("insert into work values (" + tag + ", " + std::to_string(r) + ")", none);
            break;
        case 1:
            s->execute("insert into work select " + tag + ", n from nums where n <= " + std::to_string(m), none);
            break;
        default:
            s->execute("begin for r in 1 .. " + std::to_string(m) + " loop insert into work values (" + tag + ", r); end loop; end;",
                       none);
        }
        s->execute("update counter set txn = " + std::to_string(j) + ", total = " + std::to_string(m) +
                       " where s = " + std::to_string(k),
                   none);
        if (commit) {
            s->commit();
            std::lock_guard lock(out);
            tellParent("C " + std::to_string(k) + " " + std::to_string(j));
        } else {
            s->rollback();
        }
    }
}

TEST(CrashChild, MixedWorkload) {
    const char* argument = childArgument();
    if (!argument) GTEST_SKIP() << "started by the Crash test";
    std::istringstream in(argument);
    std::string path;
    unsigned seed = 0;
    in >> path >> seed;
    Server server;
    auto db = server.open(path);
    auto idle = db->logon("system", "manager");
    BindSet none;
    idle->execute("insert into plom.work select -1, 0, n from plom.nums", none);
    std::mutex out;
    tellParent("ready");
    std::vector<std::thread> writers;
    for (int k = 0; k < kWriters; ++k) writers.emplace_back([&, k] { writer(*db, k, seed, out); });
    for (auto& t : writers) t.join();   // never: the parent kills this program
}

class Crash : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        auto s = logon("plom", "plom");
        exec(*s, "create table work (s number, txn number, r number, primary key (s, txn, r))");
        exec(*s, "create table counter (s number primary key, txn number, total number)");
        exec(*s, "create table nums (n number primary key)");
        exec(*s, "begin for i in 1 .. 50 loop insert into nums values (i); end loop; "
                 "for k in 0 .. " + std::to_string(kWriters - 1) + " loop insert into counter values (k, 0, 0); end loop; commit; end;");
        s.reset();
        db_.reset();
    }

    // What the child said about one writer's transactions.
    struct Writer {
        std::map<std::int64_t, bool> begun;   // txn -> meant to commit
        std::set<std::int64_t> committed;     // the commit returned
    };
};

TEST_F(Crash, KilledAtRandomPointsKeepsCommittedAndLosesUncommittedWork) {
    std::random_device device;
    const char* fixed = std::getenv("KALVENDO_CRASH_SEED");
    unsigned first = fixed ? static_cast<unsigned>(std::stoul(fixed)) : device();
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        const unsigned seed = first + iteration;
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::map<int, Writer> writers;
        {
            ChildProgram child("CrashChild.MixedWorkload", file("db.kdb") + " " + std::to_string(seed));
            ASSERT_EQ(child.expectLine(), "ready");
            auto note = [&](const std::string& line) {
                std::istringstream words(line);
                std::string what;
                int k = 0;
                std::int64_t j = 0;
                words >> what >> k >> j;
                if (what == "B") {
                    std::string intent;
                    words >> intent;
                    writers[k].begun[j] = intent == "commit";
                } else if (what == "C") {
                    writers[k].committed.insert(j);
                }
            };
            const unsigned killAfter = 20 + random() % 700;
            std::this_thread::sleep_for(std::chrono::milliseconds(killAfter));
            child.kill(SIGKILL);
            child.wait();
            // Everything it said before it died is still in the pipe.
            for (std::string line = child.expectLine(std::chrono::seconds(5)); !line.empty();
                 line = child.expectLine(std::chrono::seconds(5)))
                note(line);
            std::size_t commits = 0;
            for (const auto& [k, w] : writers) commits += w.committed.size();
            std::printf("crash iteration %d: seed %u, killed after %u ms and %zu commits (KALVENDO_CRASH_SEED=%u repeats "
                        "this run)\n", iteration, seed, killAfter, commits, first);
            std::fflush(stdout);
        }
        db_ = server_->open(file("db.kdb"));
        auto s = logon("plom", "plom");
        EXPECT_EQ(rows(*s, "select count(*) from work where s = -1"), std::vector<std::string>{"0"})
            << "the never committed transaction left rows";
        for (int k = 0; k < kWriters; ++k) {
            const Writer& w = writers[k];
            auto counter = rows(*s, "select txn || ' ' || total from counter where s = " + std::to_string(k)).at(0);
            std::int64_t txn = std::stoll(counter.substr(0, counter.find(' ')));
            std::int64_t total = std::stoll(counter.substr(counter.find(' ') + 1));
            std::int64_t lastCommitted = w.committed.empty() ? 0 : *w.committed.rbegin();
            // Durable: no transaction whose commit returned is missing.
            EXPECT_GE(txn, lastCommitted) << "writer " << k;
            // Nothing uncommitted: the transaction that stands was one meant to commit.
            if (txn > 0 && w.begun.count(txn)) EXPECT_TRUE(w.begun.at(txn)) << "writer " << k << " txn " << txn;
            if (!w.begun.empty()) EXPECT_LE(txn, w.begun.rbegin()->first) << "writer " << k;
            // Whole: its rows are exactly the ones it wrote.
            auto tags = rows(*s, "select txn, count(*), min(r), max(r) from work where s = " + std::to_string(k) + " group by txn");
            if (txn == 0) {
                EXPECT_TRUE(tags.empty()) << "writer " << k;
            } else {
                std::string whole = std::to_string(txn) + "|" + std::to_string(total) + "|1|" + std::to_string(total);
                EXPECT_EQ(tags, std::vector<std::string>{whole}) << "writer " << k;
            }
        }
        EXPECT_EQ(db_->testHooks().querySqlite("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(db_->testHooks().querySqlite("SELECT count(*) FROM \"SYS.UNDO$\""), "0");
        s.reset();
        db_.reset();
        if (::testing::Test::HasFailure()) break;
    }
}

} // namespace
