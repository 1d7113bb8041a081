// One piece of database work at a time: a newer piece of a slot replaces the waiting one and breaks the running one.
#include "../shell/TfmMainFixture.h"
#include "../ui/UiTestSupport.h"

#include "access/Query.h"
#include "sqltools/RunQueue.h"

namespace {

// The main session is logged on directly, and every piece's query runs on it.
class RunQueueTest : public TfmMainFixture {
protected:
    void SetUp() override {
        TfmMainFixture::SetUp();
        hooks();
        createMain();
        main->osOracle.logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), connectString());
    }

    // The work runs one query on the main session. Each callback appends the piece's name and its
    // outcome to log, and a failure records the Oracle error code.
    sqltools::RunQueue::Piece piece(const QString& slot, const QString& name, const QString& sql = "select 1 from dual") {
        dbaccess::Session& session = main->osOracle;
        sqltools::RunQueue::Piece p;
        p.slot = slot;
        p.work = [&session, sql] {
            dbaccess::Query query(session);
            query.setSqlText(sql);
            query.execute();
        };
        p.done = [this, name] { log << name + " done"; };
        p.failed = [this, name](const dbaccess::OracleError& e) { log << name + " failed " + QString::number(e.code()); };
        p.superseded = [this, name] { log << name + " superseded"; };
        return p;
    }

    QStringList log;
};

TEST_F(RunQueueTest, ANewerFillReplacesTheWaitingOneAndCommandsAllRun) {
    sqltools::RunQueue queue(main->osOracle);
    queue.add(piece({}, "command"));
    queue.add(piece("page", "first fill"));
    queue.add(piece({}, "second command", "select nosuch from dual"));
    queue.add(piece("page", "second fill"));
    queue.add(piece("other", "other fill"));
    ASSERT_TRUE(uitest::waitUntil([&] { return queue.isIdle(); }));
    // The second "page" piece replaces the first while it is still waiting, so "first fill
    // superseded" comes first. Pieces with an empty slot are never replaced. The others finish in
    // the order they were added, and the unknown column fails with 904 without stopping the queue.
    // A different slot is left alone.
    EXPECT_EQ(log, (QStringList{"first fill superseded", "command done", "second command failed 904", "second fill done",
                                "other fill done"}));
}

TEST_F(RunQueueTest, ANewerFillDropsTheOutcomeOfTheRunningOne) {
    sqltools::RunQueue queue(main->osOracle);
    // Long enough that the second piece comes while it runs.
    queue.add(piece("page", "slow fill", "select count(*) from all_objects a, all_objects b, all_objects c"));
    queue.add(piece("page", "next fill"));
    ASSERT_TRUE(uitest::waitUntil([&] { return queue.isIdle(); }, 60000));
    // The slow fill is already running when the next one comes, so its outcome is reported as
    // superseded instead of done.
    EXPECT_EQ(log, (QStringList{"slow fill superseded", "next fill done"}));
}

} // namespace
