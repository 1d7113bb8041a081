// The script window's status and delete commands on a fixture script, on a plain server and on one that hosts several
// installations (where each command touches only the connected user's rows), and the edited statement written back.
#include "ScriptListFixture.h"

#include <QKeyEvent>

namespace {

using platform::DialogResult;

// The expected status list when none of a script's rows remain.
const QStringList kNone;

// Builds a QStringList from Latin-1 literals so expected statuses can be written inline.
QStringList list(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result << QString::fromLatin1(item);
    return result;
}

// Parameter true runs each test on a server with several installations, where ownerRestricted
// limits every list and command to the connected user's rows; false runs it on a plain server.
class TfmScriptCommandsTest : public ScriptListFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ScriptListFixture::SetUp();
        // The restriction is set before the fixture rows are stored, so the window opened later
        // reads it.
        if (restricted())
            ownerRestricted();
        storeFixture();
    }

    bool restricted() const { return GetParam(); }

    // The second installation's FIX after a command: untouched where the lists are restricted,
    // else as `unrestricted` says.
    void expectOtherFix(const QStringList& unrestricted) {
        // The other installation's FIX starts as N, E; when restricted no command may touch it, so
        // that pair is expected whatever the command did.
        EXPECT_EQ(statusesOf(kFix, kOther), restricted() ? list({"N", "E"}) : unrestricted);
    }

    static void pressDelete(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // The event is sent straight to the target, so the key reaches the widget that handles it
        // without needing focus.
        QCoreApplication::sendEvent(target, &press);
    }
};

TEST_P(TfmScriptCommandsTest, ToggleTwiceGivesNotExecutedAndEnablesCommit) {
    auto& w = windowOnAll();
    ASSERT_EQ(w.p_owner, restricted());
    // Unrestricted, the list also holds the other installation's counters 1 and 2, so those
    // counters appear twice.
    EXPECT_EQ(listedCounters(w), restricted() ? list({"1", "2", "3", "4", "5"}) : list({"1", "1", "2", "2", "3", "4", "5"}));
    // Counter 2 starts as X and counter 3 as E; each is toggled to D by D, then back to N by the
    // double click.
    for (qint64 counter : {2, 3}) {
        selectCounter(w, counter);
        w.spDeleteClick();
        settle(w);
        EXPECT_TRUE(w.btCommit->isEnabled());
        EXPECT_TRUE(w.btRollback->isEnabled());
        dropUncommitted();
        // Counters start at 1, so counter 2 is at index 1 of the status list.
        EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM"))[counter - 1], QStringLiteral("D")) << counter;
        emit w.dbgSkripte->doubleClicked(w.dbgSkripte->currentIndex());   // the list's double click toggles too
        settle(w);
        dropUncommitted();
        EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM"))[counter - 1], QStringLiteral("N")) << counter;
    }
    // Rollback disables Commit, yet the toggled statuses read back as N for counters 2 and 3.
    w.btRollbackClick();
    EXPECT_FALSE(w.btCommit->isEnabled());
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")), list({"N", "N", "N", "D", "E"}));
}

TEST_P(TfmScriptCommandsTest, ResetIsCommittedAtOnceWithEmptyErrors) {
    auto& w = windowOnAll();
    // No leaves the fixture's statuses exactly as stored.
    dialogs.answerProgramMessage(DialogResult::No, QStringLiteral("CHANGE STATUS TO NOT EXECUTED?"));
    w.sbNeizvedenoClick();
    settle(w);
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")), list({"N", "X", "E", "D", "E"}));

    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("CHANGE STATUS TO NOT EXECUTED?"));
    w.sbNeizvedenoClick();
    settle(w);
    dropUncommitted();
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")), list({"N", "N", "N", "N", "N"}));
    // The reset also empties the error text of each PLOM row of FIX.
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from orvi_util.orvi_exs where script_name='FIX' and "
                                      "script_owner='PLOM' and script_err is not null")),
              0);
    expectOtherFix(list({"N", "N"}));
    dbaccess::Query lockAll(*dba);
    // With nowait the select throws at once if any FIX row, of either installation, is still
    // locked by the window's session.
    lockAll.setSqlText(QStringLiteral("select script_counter from orvi_util.orvi_exs where script_name='FIX' for update nowait"));
    EXPECT_NO_THROW(lockAll.execute()) << "no row of the script is left locked";
    dba->rollback();
}

TEST_P(TfmScriptCommandsTest, DelRemovesTheListedRowsOrTheWholeScript) {
    // Each case sets a status filter and an error filter, deletes with Del, and gives what is left
    // of FIX for PLOM and, unrestricted, for the other installation.
    struct Case {
        const char* what;
        const char* status;
        const char* errorFilter;
        QStringList plomLeft;
        QStringList otherLeftUnrestricted;
    } cases[] = {
        {"the errors", "E - ERRORS", "", list({"N", "X", "D"}), list({"N"})},
        {"all, narrowed by the error filter", "A - ALL", "ORA-00942", list({"N", "X", "D", "E"}), list({"N"})},
        {"all, unfiltered", "A - ALL", "", kNone, kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window per case, since each case deletes rows the next one needs.
        auto& w = windowOn(kFix);
        w.edNapaka->setText(QString::fromLatin1(c.errorFilter));
        w.cbShowType->setEditText(QString::fromLatin1(c.status));
        w.btRefreshClick();
        settle(w);
        dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("DELETE (PERMANENT)?"));
        w.spDeleteAllClick();
        settle(w);
        dropUncommitted();
        EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")), c.plomLeft);
        expectOtherFix(c.otherLeftUnrestricted);
        // After Del the window lists its filtered view again, and none of those rows is left.
        EXPECT_EQ(w.rowCount(), 0) << "the list shows what is left of it";
        // The window is freed and the three fixture scripts are wiped and stored again, so every
        // case starts from the same rows.
        delete window.data();
        dbaExecute(QStringLiteral("delete from orvi_util.orvi_exs where script_name in ('FIX','SECOND','THIRD')"));
        storeFixture();
    }
}

TEST_P(TfmScriptCommandsTest, DelAsksFirst) {
    auto& w = windowOnAll();
    dialogs.answerProgramMessage(DialogResult::No, QStringLiteral("DELETE (PERMANENT)?"));
    w.spDeleteAllClick();
    settle(w);
    // Answered No, Del deletes nothing: all five PLOM rows remain.
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")).size(), 5);
}

TEST_P(TfmScriptCommandsTest, DeleteKeyDeletesTheChosenScriptAtOnce) {
    auto& w = createWindow();
    ASSERT_TRUE(scriptListEntries(w).contains(kFix));
    // A typed text that names no entry: nothing is chosen, nothing goes.
    w.cbAllScripts->setEditText(QStringLiteral("FI"));
    w.cbAllScriptsChange(QStringLiteral("FI"));
    // The key shows the NI IZBRANEGA message, answered Ok, and deletes no row.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("NI IZBRANEGA"));
    pressDelete(w.cbAllScripts->lineEdit());
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")).size(), 5);
    EXPECT_EQ(w.cbAllScripts->currentText(), QStringLiteral("FI")) << "the key deletes no character";

    // With a full entry name the key deletes at once, with no confirmation asked.
    w.cbAllScripts->setEditText(kFix);
    pressDelete(w.cbAllScripts->lineEdit());
    settle(w);
    dropUncommitted();
    EXPECT_TRUE(statusesOf(kFix, QStringLiteral("PLOM")).isEmpty());
    // Unrestricted, the other installation's FIX goes too; restricted, it stays N, E.
    expectOtherFix(kNone);
    EXPECT_EQ(statusesOf(QStringLiteral("SECOND"), QStringLiteral("PLOM")), list({"N"}));
    EXPECT_FALSE(scriptListEntries(w).contains(kFix));
    // The combo goes back to FI, the text typed before FIX was set.
    EXPECT_EQ(w.cbAllScripts->currentText(), QStringLiteral("FI")) << "the list shows the text typed last";
}

TEST_P(TfmScriptCommandsTest, PopupDeleteOnlyNamesTheChosenScript) {
    auto& w = createWindow();
    w.cbAllScripts->setEditText(QStringLiteral("NO_SUCH"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("NI IZBRANEGA"));
    // With no matching entry the popup's first action shows NI IZBRANEGA.
    w.pmScripts->actions().first()->trigger();
    w.cbAllScripts->setEditText(kFix);
    // With FIX chosen the action only shows a message naming FIX; all five rows remain.
    dialogs.answerMessage(DialogResult::Ok, kFix);
    w.pmScripts->actions().first()->trigger();
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM")).size(), 5);
}

TEST_P(TfmScriptCommandsTest, MultiDeleteRemovesTheChosenScripts) {
    auto& w = createWindow();
    w.tbDeleteMoreClick();
    settle(w);
    EXPECT_EQ(w.pcExec->currentWidget(), w.TabDeleteMore);
    EXPECT_TRUE(w.paGlava->isHidden());
    // Nothing selected yet, so Delete only reports that no script was chosen.
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("THERE ARE NO CHOOSEN SCRIPTS !"));
    w.btDeleteClick();
    settle(w);

    // Only FIX and SECOND are selected; THIRD stays unselected.
    for (int i = 0; i < w.lbSkripte->count(); ++i) {
        const QString name = w.lbSkripte->item(i)->text();
        w.lbSkripte->item(i)->setSelected(name == kFix || name == QStringLiteral("SECOND"));
    }
    // The confirmation counts the selected scripts, here 2.
    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("DELETE CHOOSEN SCRIPTS : 2 ?"));
    w.btDeleteClick();
    settle(w);
    dropUncommitted();
    EXPECT_TRUE(statusesOf(kFix, QStringLiteral("PLOM")).isEmpty());
    EXPECT_TRUE(statusesOf(QStringLiteral("SECOND"), QStringLiteral("PLOM")).isEmpty());
    EXPECT_EQ(statusesOf(QStringLiteral("THIRD"), QStringLiteral("PLOM")), list({"X"}));
    expectOtherFix(kNone);
    QStringList left;
    for (int i = 0; i < w.lbSkripte->count(); ++i)
        left << w.lbSkripte->item(i)->text();
    EXPECT_FALSE(left.contains(QStringLiteral("SECOND"))) << "the page is filled again";
}

// The parameter names each instance by server kind instead of by index.
INSTANTIATE_TEST_SUITE_P(Servers, TfmScriptCommandsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("SeveralInstallations") : std::string("OneInstallation");
                         });

// --- The edited statement -----------------------------------------------------------------------

class EditedStatementTest : public ScriptListFixture {
protected:
    void SetUp() override {
        ScriptListFixture::SetUp();
        // Created before storeFixture so counters 1 and 3 can run once their text is fixed.
        dbaExecute(QStringLiteral("create table plom.fix_t (a number)"));
        storeFixture();
    }
};

TEST_F(EditedStatementTest, LeavingTheMemoUnchangedWritesNothing) {
    auto& w = windowOnAll();
    selectCounter(w, 1);
    // The row is held by another session: any write would fail with a box, which no test answers.
    lockRow(1);
    w.meLongExit();
    settle(w);
    dba->rollback();
    EXPECT_EQ(storedText(1), QStringLiteral("insert into plom.fix_t values (1)"));
}

// Line breaks typed as LF are stored as CRLF; leaving again unchanged queues no write.
TEST_F(EditedStatementTest, AChangeIsCommittedWithCrLf) {
    auto& w = windowOnAll();
    selectCounter(w, 3);
    w.meLong->setText(QStringLiteral("insert into plom.fix_t\nvalues (3)"));
    w.meLongExit();
    settle(w);
    dropUncommitted();
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.fix_t\r\nvalues (3)"));
    w.meLongExit();   // left again without a change
    EXPECT_TRUE(w.sessionWorkIdle()) << "nothing is written";
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.fix_t\r\nvalues (3)"));
}

// A locked row makes the write fail with ORA-00054, answered Ok; the memo keeps the edit and the
// stored text stays the fixture's.
TEST_F(EditedStatementTest, ALockedRowKeepsTheEditAndSaysWhy) {
    auto& w = windowOnAll();
    selectCounter(w, 3);
    lockRow(3);
    w.meLong->setText(QStringLiteral("insert into plom.fix_t values (33)"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-00054"));
    w.meLongExit();
    settle(w);
    // Rolling back the test's own transaction frees the row it locked.
    dba->rollback();
    EXPECT_EQ(w.meLong->text(), QStringLiteral("insert into plom.fix_t values (33)"));
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.no_such values (3)"));
    // Left again once the row is free, the memo writes its edit.
    w.meLongExit();
    settle(w);
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.fix_t values (33)"));
}

// Execute Current first writes the edit; the lock makes that write fail, so the statement never
// runs.
TEST_F(EditedStatementTest, ExecuteCurrentOfALockedRowRunsNothingAndKeepsTheEdit) {
    auto& w = windowOnAll();
    selectCounter(w, 3);
    lockRow(3);
    w.meLong->setText(QStringLiteral("insert into plom.fix_t values (33)"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-00054"));
    runOne(w);
    dba->rollback();
    EXPECT_EQ(w.meLong->text(), QStringLiteral("insert into plom.fix_t values (33)"));
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.no_such values (3)"));
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.fix_t where a=33")), 0) << "nothing ran";
    // Index 2 is counter 3, whose status stays E.
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM"))[2], QStringLiteral("E"));
}

// Execute Current writes the edit first, then runs it: the stored text is the new one, its status
// X, and one row is inserted.
TEST_F(EditedStatementTest, EditThenExecuteCurrentLeavesTheNewTextExecuted) {
    auto& w = windowOnAll();
    selectCounter(w, 3);
    w.meLong->setText(QStringLiteral("insert into plom.fix_t values (3)"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("SCRIPT EXECUTED OK"));
    runOne(w);
    dropUncommitted();
    EXPECT_EQ(storedText(3), QStringLiteral("insert into plom.fix_t values (3)"));
    EXPECT_EQ(statusesOf(kFix, QStringLiteral("PLOM"))[2], QStringLiteral("X"));
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.fix_t where a=3")), 1);
}

TEST_F(EditedStatementTest, EditThenExecuteAllRunsAndKeepsTheNewText) {
    // Only N rows are listed: counter 1 of PLOM and counter 1 of the other installation.
    auto& w = windowOn(kFix);   // the rows not executed: 1 of PLOM, 1 of the other installation
    // With Stop on error off, the run goes on after a failing statement.
    w.cbStopOnError->setChecked(false);
    selectCounter(w, 1);
    w.meLong->setText(QStringLiteral("insert into plom.fix_t values (11)"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("SCRIPTS EXECUTED NOK"));
    runAll(w);
    EXPECT_EQ(storedText(1), QStringLiteral("insert into plom.fix_t values (11)"));
    EXPECT_EQ(dbaCount(QStringLiteral("select count(*) from plom.fix_t where a=11")), 1);
}

} // namespace
