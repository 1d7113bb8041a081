// Tests of the statement runner: outcomes on the user-interface thread, stale runs dropped, cancel by break.
#include "ui/StatementRunner.h"
#include "ui/StatementThread.h"

#include "../access/BackendTest.h"
#include "UiTestSupport.h"

#include "access/Query.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>

namespace {

class StatementRunnerTest : public EmbeddedDatabaseTest {
protected:
    void SetUp() override {
        uitest::ensureApplication();
        session = logon();
        QObject::connect(&runner, &ui::StatementRunner::succeeded, [this](quint64 run) {
            onUiThread = QThread::currentThread() == qApp->thread();
            succeeded.push_back(run);
        });
        QObject::connect(&runner, &ui::StatementRunner::failed, [this](quint64 run, const dbaccess::OracleError& e) {
            onUiThread = QThread::currentThread() == qApp->thread();
            failed.push_back(run);
            error = e;
        });
    }

    bool waitForEnd() { return uitest::waitUntil([this] { return !runner.isRunning(); }); }

    qint64 count(const QString& sql) {
        dbaccess::Query query(*session);
        query.setSqlText(sql);
        query.execute();
        return query.field(0).asInteger();
    }

    std::unique_ptr<dbaccess::Session> session;
    ui::StatementRunner runner;
    std::vector<quint64> succeeded;
    std::vector<quint64> failed;
    std::optional<dbaccess::OracleError> error;
    bool onUiThread = false;
};

TEST_F(StatementRunnerTest, ResultAndErrorArriveOnTheUserInterfaceThread) {
    const quint64 first = runner.execute(*session, QStringLiteral("create table t (a number)"));
    EXPECT_TRUE(runner.isRunning());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(succeeded, std::vector<quint64>{first});
    EXPECT_TRUE(onUiThread);

    onUiThread = false;
    const quint64 second = runner.execute(*session, QStringLiteral("select a\nfrom no_such_table"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(failed, std::vector<quint64>{second});
    EXPECT_TRUE(onUiThread);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 942);
    EXPECT_EQ(error->errorLine(), 2);
    EXPECT_GT(error->errorPosition(), 0);
}

TEST_F(StatementRunnerTest, AForgottenRunIsDroppedAndTheNextOneReports) {
    // The forgotten run's thread is deleted once the runner has handled its outcome.
    std::mutex mutex;
    QPointer<QThread> forgottenThread;
    bool started = false;
    runner.run(*session, [&] {
        {
            std::lock_guard lock(mutex);
            forgottenThread = QThread::currentThread();
            started = true;
        }
        dbaccess::Query query(*session);
        query.setSqlText(QStringLiteral("begin dbms_lock.sleep(0.3); end;"));
        query.execute();
    });
    runner.forget();
    EXPECT_FALSE(runner.isRunning());
    const quint64 next = runner.execute(*session, QStringLiteral("select 1 from dual"));
    ASSERT_TRUE(waitForEnd());
    // The forgotten run's outcome arrives too, and nobody hears of it; the bound only ends a hung test.
    ASSERT_TRUE(uitest::waitUntil(
        [&] {
            std::lock_guard lock(mutex);
            return started && forgottenThread.isNull();
        },
        120000))
        << "hung: the forgotten run never ended";
    EXPECT_EQ(succeeded, std::vector<quint64>{next});
    EXPECT_TRUE(failed.empty());
}

// The runs of a runner take turns on one thread of the runner's: a forgotten run that has not
// ended must not hold up the runs after it.
TEST_F(StatementRunnerTest, RunAfterAForgottenOneGoesOnWithoutWaitingForIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> forgottenEnded{false};
    runner.run(*session, [released, &forgottenEnded] {
        released.wait();
        forgottenEnded = true;
    });
    runner.forget();
    auto other = logon();
    const quint64 next = runner.execute(*other, QStringLiteral("select 1 from dual"));
    // The bound only ends the test when the next run waits behind the forgotten one.
    const bool ended = waitForEnd();
    release.set_value();
    ASSERT_TRUE(uitest::waitUntil([&] { return forgottenEnded.load(); }, 120000)) << "hung: the forgotten run never ended";
    // Where the next run did wait, it gets its turn only now, and must end before its session goes.
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(ended) << "the run after a forgotten one waited for it";
    EXPECT_EQ(succeeded, std::vector<quint64>{next});
}

TEST_F(StatementRunnerTest, CancelBreaksALongLoopAndTheSessionGoesOn) {
    runner.execute(*session, QStringLiteral("declare n number := 0; begin loop n := n + 1; end loop; end;"));
    uitest::waitUntil([] { return false; }, 200);
    ASSERT_TRUE(runner.isRunning());
    runner.cancel();
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(error->code(), 1013);
    EXPECT_EQ(count(QStringLiteral("select count(*) from dual")), 1);
}

TEST_F(StatementRunnerTest, RunnerDestroyedDuringARunBreaksAndWaits) {
    auto doomed = std::make_unique<ui::StatementRunner>();
    doomed->execute(*session, QStringLiteral("declare n number := 0; begin loop n := n + 1; end loop; end;"));
    uitest::waitUntil([] { return false; }, 100);
    doomed.reset();   // must neither hang nor leave a thread running on the session
    EXPECT_EQ(count(QStringLiteral("select count(*) from dual")), 1);
}

TEST_F(StatementRunnerTest, DataSetOpensOnTheWorker) {
    dbaccess::DataSet rows(*session);
    rows.setSqlText(QStringLiteral("select level n from dual connect by level <= 50"));
    runner.open(rows, *session);
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(succeeded.size(), 1u);
    EXPECT_TRUE(rows.isOpen());
    EXPECT_EQ(rows.field(0).asInteger(), 1);
}

} // namespace
