// The script worksheet interactively: the grid, "Done" and output, the error layout, run-all, keys, Commit and closing.
#include "SqlPartFixture.h"

#include "ui/DataSetModel.h"
#include "ui/TThemedDBGrid.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using platform::DialogResult;

namespace {

class SqlPartTest : public SqlPartFixture {};

const char* const kThreePieces = "select 1 a from dual\r\n/\r\nbegin null; end;\r\n/\r\n"
                                 "begin dbms_output.put_line('first'); dbms_output.put_line('second'); end;\r\n";

TEST_F(SqlPartTest, AQueryFillsTheGridABlockSaysDoneAndOutputIsShown) {
    auto& w = open(QString::fromLatin1(kThreePieces));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WorkSheet-SCRIPT  (PLOM@DEMO)"));
    EXPECT_TRUE(w.spEdit->isChecked()) << "a new window starts in edit mode";
    w.mePart->setCaretOffset(0);
    w.spExe->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(w.pcPart->currentWidget(), w.tabResult);
    ui::DataSetModel* model = w.dgResult->dataModel();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_FALSE(w.spEdit->isChecked()) << "Execute leaves edit mode";

    keyClick(w.mePart, Qt::Key_Down);
    EXPECT_EQ(w.mePart->selectionText().trimmed(), QStringLiteral("begin null; end;"));
    w.spExe->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(w.pcPart->currentWidget(), w.tabMemo);
    EXPECT_EQ(memo(), QStringLiteral("Done"));

    w.spNext->click();
    w.spExe->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(memo(), QStringLiteral("first\nsecond"));
}

TEST_F(SqlPartTest, AQueryBeginningWithWithShowsItsRows) {
    auto& w = open(QStringLiteral("with q as (select 1 a from dual union all select 2 from dual)\r\nselect * from q\r\n"));
    w.mePart->setCaretOffset(0);
    w.spExe->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(w.pcPart->currentWidget(), w.tabResult);
    ASSERT_EQ(w.dgResult->dataModel()->rowCount(), 2);
    EXPECT_EQ(w.dgResult->dataModel()->data(w.dgResult->dataModel()->index(1, 0)).toString(), QStringLiteral("2"));
}

TEST_F(SqlPartTest, TheEditorHasTheKeyboardAgainAfterARun) {
    auto& w = open(QString::fromLatin1(kThreePieces));
    w.show();
    w.activateWindow();
    w.mePart->setFocus();
    ASSERT_EQ(w.focusWidget(), w.mePart);
    w.mePart->setCaretOffset(0);
    w.spExe->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(w.focusWidget(), w.mePart) << "after a query";
    w.mePart->setCaretOffset(0);
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("END"));
    w.spAll->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(w.focusWidget(), w.mePart) << "after running all";
}

TEST_F(SqlPartTest, AFailureShowsItsLayoutAndRunAllGoesOnFromTheCaret) {
    auto& w = open(QStringLiteral("insert into sp_t values (1, 'one')\n/\ninsert into sp_t values (3, 'three')\n/\n"
                                  "insert into no_such_table values (2)\n/\nselect n from sp_t order by n\n"));
    w.mePart->setCaretOffset(40);   // in the second piece: the first never runs
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("END"));
    w.spAll->click();
    EXPECT_FALSE(w.mePart->isEnabled()) << "the editor waits while the run goes on";
    EXPECT_FALSE(w.spExe->isEnabled());
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(w.mePart->isEnabled());
    EXPECT_EQ(w.pcPart->currentWidget(), w.tabResult);
    ui::DataSetModel* model = w.dgResult->dataModel();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("3"));
    // The memo keeps the failure's layout: the query after it went to the grid.
    const QStringList lines = memo().split(u'\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("ERROR:"));
    EXPECT_EQ(lines[1], QString(53, u'-'));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("ORA-00942"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4], QStringLiteral("STATEMENT:"));
    EXPECT_EQ(lines[5], QString(53, u'-'));
    EXPECT_EQ(lines[6], QStringLiteral("insert into no_such_table values (2)"));
    EXPECT_TRUE(w.btCommit->isEnabled()) << "the insert opened a transaction";
    w.btRollback->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(dbaRows(QStringLiteral("select n from plom.sp_t")).isEmpty());
}

TEST_F(SqlPartTest, RunAllEndsWithItsMessageInTheWindowsLanguage) {
    for (const auto& [language, end] : {std::pair{"ANG", "END"}, std::pair{"SLO", "KONEC"}}) {
        main->currLanguage = QString::fromLatin1(language);
        auto& w = open(QStringLiteral("select 1 from dual\n/\nselect 2 from dual\n/\n"));
        dialogs.answerMessage(DialogResult::Ok, QString::fromLatin1(end));
        w.spAll->click();
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(dialogs.pendingAnswers(), 0) << language;
        delete window.data();
    }
}

TEST_F(SqlPartTest, ARowidResultReachesTheTableOnlyAtCommit) {
    dbaExecute(QStringLiteral("insert into plom.sp_t values (1, 'one')"));
    auto& w = open(QStringLiteral("select t.rowid, t.n, t.name from sp_t t\n"));
    w.spExe->click();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(w.quDyn.cachedUpdates());
    ui::DataSetModel* model = w.dgResult->dataModel();
    ASSERT_TRUE(model->setData(model->index(0, 2), QStringLiteral("changed")));
    ASSERT_TRUE(model->post());
    EXPECT_TRUE(w.btCommit->isEnabled()) << "editing enables Commit";
    EXPECT_EQ(dbaRows(QStringLiteral("select name from plom.sp_t")), QStringList{"one"});
    w.btCommit->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(w.btCommit->isEnabled());
    EXPECT_EQ(dbaRows(QStringLiteral("select name from plom.sp_t")), QStringList{"changed"});
}

TEST_F(SqlPartTest, ClosingAsksToCommitAnOpenTransaction) {
    for (const auto& [answer, rows] : {std::pair{DialogResult::Yes, QStringList{"9"}}, std::pair{DialogResult::No, QStringList{}}}) {
        dbaExecute(QStringLiteral("delete from plom.sp_t"));
        auto& w = open(QStringLiteral("insert into sp_t (n) values (9)"));
        w.spExe->click();
        ASSERT_TRUE(waitIdle());
        dialogs.answerProgramMessage(answer, QStringLiteral("Commit current transaction?"));
        w.close();
        EXPECT_EQ(dbaRows(QStringLiteral("select n from plom.sp_t")), rows) << "a second session sees what was committed";
        EXPECT_FALSE(main->osOracle.inTransaction());
        uitest::waitUntil([this] { return !window; }, 5000);
    }
}

TEST_F(SqlPartTest, CtrlEnterAndF9RunTheStatementOnlyOutsideEditMode) {
    auto& w = open(QStringLiteral("begin dbms_output.put_line('ran'); end;"));
    keyClick(w.mePart, Qt::Key_F9);
    EXPECT_FALSE(w.isRunning()) << "in edit mode the keys are the editor's";
    EXPECT_EQ(memo(), QString());
    w.setEditMode(false);
    for (const auto& [key, modifiers] : {std::pair{int(Qt::Key_Return), Qt::KeyboardModifiers(Qt::ControlModifier)},
                                         std::pair{int(Qt::Key_F9), Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        w.MeResult->clear();
        keyClick(w.mePart, key, modifiers);
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(memo(), QStringLiteral("ran")) << key;
    }
}

TEST_F(SqlPartTest, GridAsTextJoinsTheColumnsWithTheSeparator) {
    dbaExecute(QStringLiteral("insert into plom.sp_t values (1, 'one')"));
    dbaExecute(QStringLiteral("insert into plom.sp_t values (2, 'two')"));
    for (const auto& [descriptor, separator] : {std::pair{",", ","}, std::pair{"#9", "\t"}}) {
        main->currDescriptor = QString::fromLatin1(descriptor);
        auto& w = open(QStringLiteral("select n, name from sp_t order by n"));
        w.spExe->click();
        ASSERT_TRUE(waitIdle());
        w.spShraniVText->click();
        ASSERT_TRUE(uitest::waitUntil([&] { return w.dgResult->idle() && w.pcPart->currentWidget() == w.tabMemo; }));
        const QString sep = QString::fromLatin1(separator);
        EXPECT_EQ(memo(), QStringLiteral("N   NAME   \n") + QString(80, u'-') + QStringLiteral("\n1") + sep
                              + QStringLiteral("one\n2") + sep + QStringLiteral("two"));
        delete window.data();
    }
}

TEST_F(SqlPartTest, ClosingDuringRunAllStopsAfterTheCurrentStatementThenAsksAboutTheTransaction) {
    auto& w = open(QStringLiteral("insert into sp_t (n) values (1)\n/\ninsert into sp_t (n) values (2)\n/\n"
                                  "insert into sp_t (n) values (3)\n"));
    w.mePart->setCaretOffset(0);
    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("Commit current transaction?"));
    w.spAll->click();
    // Closed once the first statement is under way (its step was queued first).
    bool closedWhileRunning = false;
    QTimer::singleShot(0, &w, [&] {
        closedWhileRunning = w.isRunning();
        w.close();
    });
    ASSERT_TRUE(uitest::waitUntil([this] { return !window; }, 60000));
    EXPECT_TRUE(closedWhileRunning);
    EXPECT_EQ(dbaRows(QStringLiteral("select n from plom.sp_t")), QStringList{"1"}) << "no statement after the close";
}

TEST_F(SqlPartTest, LoadAndSaveAsRememberTheFileAndNewForgetsItsName) {
    const QString first = writeFile(QStringLiteral("C:\\SQL\\FIRST.SQL"), "select 1 from dual\r\n/\r\n");
    auto& w = open();
    dialogs.answerOpenFile(first);
    w.mmLoadClick();
    EXPECT_EQ(w.mePart->text(), QStringLiteral("select 1 from dual\r\n/\r\n"));
    EXPECT_EQ(main->CurrentPartInitDir, QStringLiteral("C:\\SQL\\"));
    EXPECT_EQ(main->CurrentPartFile, QStringLiteral("FIRST.SQL"));

    dialogs.answerSaveFile(localPath(QStringLiteral("C:\\SQL\\SECOND.SQL")));
    w.mmSaveAsClick();
    QFile saved(localPath(QStringLiteral("C:\\SQL\\SECOND.SQL")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("select 1 from dual\r\n/\r\n"));
    EXPECT_EQ(main->CurrentPartFile, QStringLiteral("SECOND.SQL"));

    // The next window opens with the file remembered last.
    auto& next = *new sqltools::TfmSQLPart(*main);
    EXPECT_EQ(next.mePart->text(), QStringLiteral("select 1 from dual\r\n/\r\n"));
    delete &next;

    w.mmNewClick();
    EXPECT_EQ(w.mePart->text(), QString());
    EXPECT_EQ(main->CurrentPartFile, QString());
}

} // namespace
