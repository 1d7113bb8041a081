// Tests that the script window never waits for a session that another window's statement holds: its edits of a listed
// row queue on the worker, and every click that needs the session asks whether to wait for the window holding it.
#include "../shell/SessionHold.h"
#include "ScriptListFixture.h"

#include <QKeyEvent>
#include <QLabel>

#include <functional>

namespace {

using busywatch::expectBroken;
using busywatch::expectNotBlocked;
using busywatch::turn;
using platform::DialogResult;

// The caption under which the endless statement holds the main session.
const QString kHolder = QStringLiteral("WorkSheet_2");

// Fixture for the busy-session tests: it adds the table that the edited statements insert into.
// Its helpers read the waiting state from three places: the queue's idle flag, the window's cursor
// and the session status label.
class TfmScriptBusySessionTest : public ScriptListFixture {
protected:
    void SetUp() override {
        ScriptListFixture::SetUp();
        // The table is created before the fixture rows are stored, so statements that insert into
        // plom.fix_t can run once the hold ends.
        dbaExecute(QStringLiteral("create table plom.fix_t (a number)"));
        storeFixture();
    }

    // The status text of the window's busy state.
    static QString sessionText(deployment::TfmScript& w) {
        const auto* label = w.findChild<QLabel*>(QStringLiteral("laSession"));
        // A missing label yields a text that contains neither the holder's caption nor nothing, so
        // both the contains check and the isEmpty check fail with a readable value.
        return label ? label->text() : QStringLiteral("(no status label)");
    }

    // The window shows whom its queued work waits for.
    static void expectWaitingFor(deployment::TfmScript& w) {
        // All three must hold together: work is queued, the cursor shows busy, and the status
        // names the caption of the window holding the session.
        EXPECT_FALSE(w.sessionWorkIdle()) << "the work waits for the session";
        EXPECT_EQ(w.cursor().shape(), Qt::BusyCursor);
        EXPECT_TRUE(sessionText(w).contains(kHolder)) << sessionText(w).toStdString();
    }
};

TEST_F(TfmScriptBusySessionTest, TheEditedStatementAndTheDeletedToggleWaitForTheSession) {
    auto& w = windowOnAll();
    selectCounter(w, 3);
    // The hold keeps the main session busy under kHolder's caption until expectBroken ends it;
    // nothing the window queues can reach the database before then.
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);

    watch.step(QStringLiteral("leaving the edited statement memo"));
    w.meLong->setText(QStringLiteral("insert into plom.fix_t values (33)"));
    w.meLongExit();
    watch.step(QStringLiteral("D on the same row"));
    // The Yes answer is registered before the click and is matched by the holder's caption in the
    // question, so D chooses to wait rather than give up.
    dialogs.answerMessage(DialogResult::Yes, kHolder);
    w.spDelete->click();
    // The event loop turns for 300 ms while the session stays held; both edits must still be
    // queued and the GUI thread must not be blocked.
    turn(300);
    expectNotBlocked(watch);
    expectWaitingFor(w);
    EXPECT_EQ(w.meLong->text(), QStringLiteral("insert into plom.fix_t values (33)")) << "the memo keeps the edit meanwhile";

    // Once the hold is broken, settle lets the queued work run in the order it was queued: the
    // memo's write first, then the toggle of the same row.
    expectBroken(hold);
    settle(w);
    dropUncommitted();
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.fix_t values (33)"));
    // The fixture's PLOM statuses are N, X, E, D, E; D on counter 3 turns its E into D and leaves
    // the other four as they were.
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")), QStringList({"N", "X", "D", "D", "E"}));
    EXPECT_TRUE(w.btCommit->isEnabled());
    // The current row is checked by counter, not by position, because the toggle lists the rows
    // again.
    EXPECT_EQ(w.rowAt(w.currentRow()).counter, 3) << "the toggled row stays the current one";
    EXPECT_TRUE(sessionText(w).isEmpty());
    EXPECT_NE(w.cursor().shape(), Qt::BusyCursor);
}

// A refresh queued before the memo is left lists the rows anew; the edit goes into the row the memo shows.
TEST_F(TfmScriptBusySessionTest, AnEditLeftWhileTheListWaitsGoesIntoItsRow) {
    auto& w = windowOnAll();
    selectCounter(w, 3);
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("the errors listed, then the memo left"));
    w.cbShowType->setEditText(QStringLiteral("E - ERRORS"));
    w.btRefreshClick();
    w.meLong->setText(QStringLiteral("insert into plom.fix_t values (33)"));
    w.meLongExit();
    turn(200);
    expectNotBlocked(watch);
    // The refresh and the memo write were both queued while the session was held; breaking the
    // hold lets them run in that order.
    expectBroken(hold);
    settle(w);
    dropUncommitted();
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.fix_t values (33)"));
    // Row 5 is also listed under E - ERRORS and keeps its stored text, which shows the edit was
    // bound to counter 3 and not to a position in the new list.
    EXPECT_EQ(storedText(5), QStringLiteral("insert into plom.fix_t values ('x')")) << "no other row takes it";
    EXPECT_EQ(w.rowAt(w.currentRow()).counter, 3);
}

TEST_F(TfmScriptBusySessionTest, ALongStatementIsReadOnTheWorker) {
    // The trailing SQL comment pads the statement to 37 + 2500 = 2537 characters and leaves it a
    // valid insert.
    const QString text = QStringLiteral("insert into plom.fix_t values (7) -- ") + QString(2500, u'x');
    storeRows(QStringLiteral("LONG"), {QStringLiteral("select 1 from dual"), text});
    auto& w = windowOn(QStringLiteral("LONG"));
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    watch.step(QStringLiteral("choosing the row of a long statement"));
    // Row 1 is the second stored statement, the long one.
    w.setCurrentRow(1);
    // Filling the memo from the table needs the session, so the read is queued on the worker and
    // the GUI thread keeps turning.
    w.napolniSkriptoIzTabele();
    turn(300);
    expectNotBlocked(watch);
    expectBroken(hold);
    settle(w);
    EXPECT_EQ(w.meLong->text(), text);
    EXPECT_EQ(w.tekocaScr, text);
}

// Each click that needs the session asks first; given up, it does nothing, not even its own question.
TEST_F(TfmScriptBusySessionTest, EveryClickThatNeedsTheSessionAsksWhetherToWait) {
    auto& w = windowOnAll();
    SessionHold hold(main->osOracle, kHolder);
    BlockWatch watch(main->osOracle);
    // Each button below needs the session; a No answer must leave the window exactly as it was.
    const std::pair<const char*, QAbstractButton*> clicks[] = {
        {"D", w.spDelete},
        {"N (not executed)", w.sbNeizvedeno},
        {"Del (delete all)", w.spDeleteAll},
        {"Execute All", w.spExecAllScript},
        {"Execute Current", w.spExecOne},
        {"Refresh of the script list", w.spFltScript},
        {"Run page", w.tbRun},
        {"Search page", w.tbSearch},
        {"search Refresh", w.btFind},
        {"Statistics page", w.tbStat},
        {"statistics Refresh", w.btStatRefresh},
        {"Show Script", w.btShowScript},
        {"Delete scripts page", w.tbDeleteMore},
        {"DELETE CHOSEN SCRIPTS", w.btDelete},
        {"Large RB", w.tbLargeRB},
    };
    for (const auto& [what, button] : clicks) {
        SCOPED_TRACE(what);
        watch.step(QString::fromLatin1(what));
        // One No answer is registered per click; the pendingAnswers check then proves the click
        // consumed it by asking.
        dialogs.answerMessage(DialogResult::No, kHolder);
        button->click();
        EXPECT_EQ(dialogs.pendingAnswers(), 0) << "the click asks whom it would wait for";
        EXPECT_TRUE(w.sessionWorkIdle()) << "a click given up queues nothing";
        EXPECT_FALSE(w.isRunning());
        // Page buttons such as Search and Statistics would otherwise switch pcExec away from the
        // run page.
        EXPECT_EQ(w.pcExec->currentWidget(), w.tabExec) << "nor changes the page";
    }
    // The same for the list's keys and choices.
    const std::pair<const char*, std::function<void()>> others[] = {
        {"Delete key on the script list",
         [&w] {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             // The key goes to the combo's line edit, where the list handles Delete.
             QCoreApplication::sendEvent(w.cbAllScripts->lineEdit(), &press);
         }},
        {"a status chosen", [&w] { emit w.cbShowType->textActivated(QStringLiteral("E - ERRORS")); }},
        {"a script chosen", [&w] { emit w.cbAllScripts->textActivated(kFix); }},
        {"double click on a statement", [&w] { emit w.dbgSkripte->doubleClicked(w.dbgSkripte->currentIndex()); }},
    };
    for (const auto& [what, act] : others) {
        SCOPED_TRACE(what);
        watch.step(QString::fromLatin1(what));
        dialogs.answerMessage(DialogResult::No, kHolder);
        act();
        EXPECT_EQ(dialogs.pendingAnswers(), 0) << "it asks whom it would wait for";
        EXPECT_TRUE(w.sessionWorkIdle()) << "given up, it queues nothing";
    }
    // The fixture's five PLOM rows plus the two rows of the other installation are all still
    // listed.
    EXPECT_EQ(w.rowCount(), 5 + 2) << "the list stays as it was";
    turn(100);
    expectNotBlocked(watch);

    watch.step(QStringLiteral("N (not executed), waiting"));
    // The first answer chooses to wait for the holder; the second confirms the reset, registered
    // ahead of the click.
    dialogs.answerMessage(DialogResult::Yes, kHolder);
    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("CHANGE STATUS TO NOT EXECUTED?"));
    w.sbNeizvedeno->click();
    turn(300);
    expectNotBlocked(watch);
    expectWaitingFor(w);
    expectBroken(hold);
    settle(w);
    dropUncommitted();
    // With the hold broken, the queued reset turns all five PLOM statuses to N.
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")), QStringList({"N", "N", "N", "N", "N"}));
}

} // namespace
