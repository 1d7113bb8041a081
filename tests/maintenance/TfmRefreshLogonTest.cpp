// The refresh window's own session logs on on the window's worker: a logon that waits for a busy database leaves the windows turning, and a failed one is reported.
#include "MaintenanceFixture.h"
#include "../shell/SessionHold.h"

#include "maintenance/TfmRefresh.h"

#include <QPointer>
#include <QPushButton>

using platform::DialogResult;

namespace {

class TfmRefreshLogonTest : public MaintenanceFixture {
protected:
    void TearDown() override {
        if (window)
            EXPECT_TRUE(waitUntil([this] { return window->sessionWorkIdle(); }));
        delete window.data();
        MaintenanceFixture::TearDown();
    }

    QPointer<maintenance::TfmRefresh> window;
};

// A SQL statement whose function never returns keeps the database's statement lock, which every
// logon needs: the window opens at once, busy, and its session is there once the lock is free.
TEST_F(TfmRefreshLogonTest, ALogonThatWaitsForTheDatabaseLeavesTheWindowThreadFree) {
    dbaExecute(QStringLiteral("create function plom.spin return number is begin loop null; end loop; end;"));
    auto other = logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"));
    {
        SessionHold hold(*other, QStringLiteral("WorkSheet_2"), QStringLiteral("select plom.spin from dual"));
        BlockWatch watch(*other);
        watch.step(QStringLiteral("opening the refresh window"));
        window = new maintenance::TfmRefresh(*main);
        busywatch::turn(300);
        busywatch::expectNotBlocked(watch);
        EXPECT_FALSE(window->osOracleThread.isConnected()) << "the logon waits for the database";
        EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);
        EXPECT_FALSE(window->sessionWorkIdle());
        busywatch::expectBroken(hold);
    }
    ASSERT_TRUE(waitUntil([this] { return window->sessionWorkIdle(); }));
    EXPECT_TRUE(window->osOracleThread.isConnected());
    EXPECT_EQ(window->osOracleThread.logonUsername(), "PLOM");
    EXPECT_NE(window->cursor().shape(), Qt::BusyCursor);
}

// The user's password changed since the main session logged on: the refresh session's logon is
// refused, the refusal is shown and the window is no longer busy.
TEST_F(TfmRefreshLogonTest, AFailedLogonIsReported) {
    dbaExecute(QStringLiteral("alter user plom identified by other"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-01017"));
    window = new maintenance::TfmRefresh(*main);
    ASSERT_TRUE(waitUntil([this] { return window->sessionWorkIdle(); }));
    EXPECT_EQ(dialogs.pendingAnswers(), 0) << "the refusal was shown";
    EXPECT_FALSE(window->osOracleThread.isConnected());
    EXPECT_NE(window->cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(window->btCommit->isEnabled());
}

} // namespace
