// A window settles only its own work: one worksheet's uncommitted row on the main session survives
// what the other windows and the main window do, and only its owner commits or rolls it back.
#include "WorkSheetFixture.h"

#include "deployment/TfmScript.h"
#include "shell/TfmMain.h"

#include <functional>

using platform::DialogResult;

namespace {

class WorkSheetOwnership : public WorkSheetFixture {
protected:
    int rows() { return dbaRows(QStringLiteral("select count(*) from plom.own_t")).value(0).toInt(); }
};

struct OtherWindow {
    const char* name;
    // What the other window (or the main window) does while the owner's row is open; every
    // question it raises is answered Cancel.
    std::function<void()> act;
};

TEST_F(WorkSheetOwnership, TheOtherWindowsRowSurvivesAndIsSettledOnlyByItsOwner) {
    dbaExecute(QStringLiteral("create table plom.own_t (a number)"));
    const std::vector<OtherWindow> cases{
        {"a second worksheet closed unused",
         [this] {
             QPointer<sqltools::TfmWorkSheet> second = &openSheet();
             EXPECT_FALSE(second->btCommit->isEnabled()) << "another window's work is not this one's";
             second->close();   // no question: it made no work
             EXPECT_TRUE(uitest::waitUntil([&second] { return second.isNull(); }, 60000));
         }},
        {"a second worksheet that only reads",
         [this] {
             QPointer<sqltools::TfmWorkSheet> second = &openSheet();
             run(*second, QStringLiteral("select count(*) from plom.own_t"));
             EXPECT_FALSE(second->btCommit->isEnabled());
             second->close();
             EXPECT_TRUE(uitest::waitUntil([&second] { return second.isNull(); }, 60000));
         }},
        {"the script window's Commit",
         [this] {
             QPointer<deployment::TfmScript> script = new deployment::TfmScript(*main);
             script->btCommit->setEnabled(true);
             dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Other windows hold uncommitted work"));
             script->btCommit->click();
             script->close();
             delete script.data();
         }},
        {"the main window's Connect",
         [this] {
             dialogs.answerMessage(DialogResult::Cancel, QStringLiteral("The main session holds uncommitted work"));
             main->mmConnectClick();
             EXPECT_TRUE(main->osOracle.isConnected());
         }},
        {"the main window's Disconnect",
         [this] {
             dialogs.answerMessage(DialogResult::Cancel, QStringLiteral("The main session holds uncommitted work"));
             main->mmDisconnectClick();
             EXPECT_TRUE(main->osOracle.isConnected());
         }},
        {"the main window's Exit",
         [this] {
             dialogs.answerMessage(DialogResult::Cancel, QStringLiteral("The main session holds uncommitted work"));
             EXPECT_FALSE(main->FormCloseQuery()) << "the program stays";
         }},
    };
    int expected = 0;
    int value = 0;
    for (const OtherWindow& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<sqltools::TfmWorkSheet> owner = &openSheet();
        run(*owner, QStringLiteral("insert into plom.own_t values (%1)").arg(++value));
        ASSERT_TRUE(owner->btCommit->isEnabled());
        c.act();
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        EXPECT_TRUE(owner->btCommit->isEnabled()) << "the owner still holds its work";
        EXPECT_TRUE(main->osOracle.inTransaction());
        // The owner settles it: every other case commits, the rest roll back.
        if (value % 2 == 1) {
            owner->btCommitClick();
            ++expected;
        } else {
            owner->btRollbackClick();
        }
        ASSERT_TRUE(uitest::waitUntil([&owner] { return owner->sessionWorkIdle(); }, 60000));
        EXPECT_EQ(rows(), expected);
        EXPECT_FALSE(main->osOracle.inTransaction());
        EXPECT_FALSE(owner->btCommit->isEnabled());
    }
}

// Two worksheets that both wrote hold one transaction: closing one asks, naming the other.
TEST_F(WorkSheetOwnership, ClosingAWindowThatSharesTheTransactionNamesTheOther) {
    dbaExecute(QStringLiteral("create table plom.own_t (a number)"));
    QPointer<sqltools::TfmWorkSheet> first = &openSheet();
    QPointer<sqltools::TfmWorkSheet> second = &openSheet();
    run(*first, QStringLiteral("insert into plom.own_t values (1)"));
    run(*second, QStringLiteral("insert into plom.own_t values (2)"));
    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("The transaction also holds the work of: ") + first->windowTitle());
    second->close();
    ASSERT_TRUE(uitest::waitUntil([&second] { return second.isNull(); }, 60000));
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(first->btCommit->isEnabled()) << "its work was committed with the other's";
}

} // namespace
