// Tests of Execute: queries into the grid, statements into the output, errors, the compile-error probe, statistics, Commit and Rollback, and the break.
#include "WorkSheetFixture.h"

#include "ui/DataSetNavigator.h"
#include "ui/DataSetModel.h"
#include "ui/TThemedDBGrid.h"

#include <QAction>
#include <QRegularExpression>

using platform::DialogResult;

namespace {

class WorkSheetExecute : public WorkSheetFixture {
protected:
    void makeTable(int rows) {
        dbaExecute(QStringLiteral("create table plom.ws_t (id number primary key, name varchar2(30))"));
        dbaExecute(QStringLiteral("insert into plom.ws_t select level, 'name ' || level from dual connect by level <= %1").arg(rows));
    }
};

TEST_F(WorkSheetExecute, AQueryOpensWithOnlyItsFirstPageFetched) {
    makeTable(10000);
    auto& w = sheet();
    run(w, QStringLiteral("select * from ws_t order by id"));
    EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespGrid);
    EXPECT_EQ(w.dbgSelect->dataSet(), &w.statements().quDynWork);
    EXPECT_EQ(w.statements().quDynWork.recordCount(), 100) << "one page of 100 rows";
    EXPECT_TRUE(w.statements().quDynWork.canFetchMore());
    EXPECT_EQ(w.dbgSelect->dataModel()->data(w.dbgSelect->dataModel()->index(0, 1)).toString(), "name 1");
    EXPECT_FALSE(w.spExe->isChecked());
    EXPECT_EQ(w.spExe->toolTip(), "Execute");
    EXPECT_EQ(w.spExe->text(), "Execute");
    EXPECT_TRUE(w.laTime->text().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d{3} s$"))))
        << "the final time shows its milliseconds: " << w.laTime->text().toStdString();
    EXPECT_EQ(w.ring.slot(1), "select * from ws_t order by id\r\n");
}

TEST_F(WorkSheetExecute, AClosingSemicolonIsAcceptedAndTheSelectionStaysAsTheUserLeftIt) {
    makeTable(3);
    auto& w = sheet();
    w.meWork->setText(QStringLiteral("select * from ws_t order by id;\r\n"));
    w.meWork->setSelectionRange(14, 4);
    w.spExe->click();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(text(w.meRespError), QString()) << "no ORA-00911";
    EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespGrid);
    EXPECT_EQ(w.statements().quDynWork.recordCount(), 3);
    EXPECT_EQ(w.meWork->selectionStart(), 14);
    EXPECT_EQ(w.meWork->selectionLength(), 4);

    run(w, QStringLiteral("begin\r\n  null;\r\nend;"));
    EXPECT_EQ(text(w.meRespError), QString()) << "a block keeps its END;";
}

TEST_F(WorkSheetExecute, AQueryBeginningWithWithOrAParenthesisShowsItsRows) {
    auto& w = sheet();
    for (const char* text : {"with q as (select 1 a from dual union all select 2 from dual) select * from q",
                             "(select 1 a from dual) union (select 2 from dual)",
                             "/* two rows */ select 1 a from dual union select 2 from dual"}) {
        run(w, QString::fromUtf8(text));
        EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespGrid) << text;
        EXPECT_EQ(w.dbgSelect->dataSet(), &w.statements().quDynWork) << text;
        EXPECT_EQ(w.statements().quDynWork.recordCount(), 2) << text;
    }
}

TEST_F(WorkSheetExecute, AnEmptyOrCommentOnlyEditorRunsNothing) {
    auto& w = sheet();
    for (const char* text : {"", "  \r\n\r\n", "-- nothing\r\n--more"}) {
        w.meWork->setText(QString::fromUtf8(text));
        w.spExe->click();
        EXPECT_FALSE(w.isRunning()) << text;
        EXPECT_FALSE(w.spExe->isChecked()) << text;
        EXPECT_EQ(w.spExe->toolTip(), "Execute");
    }
    EXPECT_EQ(w.ring.iSQLUkazi, 0);
}

TEST_F(WorkSheetExecute, ARowidResultKeepsItsEditsUntilCommitAndRollbackDropsThem) {
    makeTable(3);
    auto& w = sheet();
    run(w, QStringLiteral("select t.*, t.rowid from ws_t t order by id"));
    dbaccess::DataSet& result = w.statements().quDynWork;
    ASSERT_TRUE(result.cachedUpdates());
    ui::DataSetModel* model = w.dbgSelect->dataModel();
    ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("changed")));
    EXPECT_TRUE(w.btCommit->isEnabled()) << "editing enables Commit";
    ASSERT_TRUE(model->setCurrentRow(1));
    EXPECT_EQ(dbaRows(QStringLiteral("select name from plom.ws_t where id = 1")), QStringList{"name 1"});

    w.btRollback->click();

    settle(w);
    EXPECT_FALSE(w.btCommit->isEnabled());
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "name 1") << "Rollback shows the rows as read";

    ASSERT_TRUE(model->setData(model->index(2, 1), QStringLiteral("kept")));
    w.btCommit->click();
    settle(w);
    EXPECT_FALSE(w.btCommit->isEnabled());
    EXPECT_EQ(dbaRows(QStringLiteral("select name from plom.ws_t order by id")), (QStringList{"name 1", "name 2", "kept"}));

    run(w, QStringLiteral("select * from ws_t"));
    EXPECT_FALSE(w.statements().quDynWork.cachedUpdates()) << "without ROWID the result is not editable";
}

TEST_F(WorkSheetExecute, AFailedCommitKeepsTheChangesAndTheButtons) {
    makeTable(2);
    auto& w = sheet();
    run(w, QStringLiteral("select t.*, t.rowid from ws_t t order by id"));
    ui::DataSetModel* model = w.dbgSelect->dataModel();
    ASSERT_TRUE(model->setData(model->index(0, 1), QString(40, u'x')));   // longer than the column
    ASSERT_TRUE(model->post());
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("ORA-12899"));
    w.btCommit->click();
    settle(w);
    EXPECT_TRUE(w.btCommit->isEnabled());
    EXPECT_TRUE(w.statements().quDynWork.updatesPending());
    EXPECT_EQ(dbaRows(QStringLiteral("select name from plom.ws_t where id = 1")), QStringList{"name 1"});
}

TEST_F(WorkSheetExecute, AnUpdateReportsItsRowsAndOpensTheTransaction) {
    makeTable(5);
    auto& w = sheet();
    run(w, QStringLiteral("update ws_t set name = 'x' where id <= 3"));
    EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespSQL);
    EXPECT_EQ(text(w.meRespSQL), "3 rows processed") << "the done text is empty in English";
    EXPECT_TRUE(w.btCommit->isEnabled());
    EXPECT_TRUE(w.btRollback->isEnabled());
    EXPECT_TRUE(main->SessionInTransaction());
    w.btRollback->click();
    settle(w);
    EXPECT_EQ(dbaRows(QStringLiteral("select count(*) from plom.ws_t where name = 'x'")), QStringList{"0"});
    EXPECT_FALSE(main->SessionInTransaction());
}

TEST_F(WorkSheetExecute, DdlSaysStatementProcessedAndEchoRepeatsTheLines) {
    auto& w = sheet();
    run(w, QStringLiteral("create table ws_ddl (a number)"));
    EXPECT_EQ(text(w.meRespSQL), "Statement processed");
    w.mmEchoON->trigger();
    main->nizDone = QStringLiteral("Narejeno.");
    run(w, QStringLiteral("drop table ws_ddl"));
    EXPECT_EQ(text(w.meRespSQL), "Narejeno.\n>drop table ws_ddl\n");
}

// Statements run one after another: the output pane shows the last one's text (cleared first),
// or every one's (Clear output off), however quickly each ends and whether or not its text is
// the one the pane already shows.
TEST_F(WorkSheetExecute, TheOutputPaneShowsTheLastStatementsTextOrEveryOneWithClearingOff) {
    makeTable(5);
    const QString three = QStringLiteral("update ws_t set name = 'x' where id <= 3");
    const QString two = QStringLiteral("update ws_t set name = 'y' where id <= 2");
    const QString output = QStringLiteral("begin\r\n  dbms_output.put_line('out');\r\nend;");
    const QString failing = QStringLiteral("update ws_missing set name = 'z'");
    struct Case {
        bool clear;
        QStringList statements;
        QString pane;
    };
    const Case cases[] = {
        {true, {three, two}, "2 rows processed"},
        {true, {three, three}, "3 rows processed"},
        {true, {output, output}, "Statement processed\nout"},
        {true, {output, three}, "3 rows processed"},
        {true, {three, failing}, "Statement processed"},
        {false, {three, two}, "3 rows processed\n\n\n2 rows processed"},
        {false, {three, three}, "3 rows processed\n\n\n3 rows processed"},
    };
    for (const Case& c : cases) {
        auto& w = openSheet();
        if (w.mmClearOutputON->isChecked() != c.clear)
            w.mmClearOutputON->trigger();
        for (const QString& statement : c.statements)
            run(w, statement);
        EXPECT_EQ(text(w.meRespSQL), c.pane) << c.statements.join(QStringLiteral(" / ")).toStdString() << " clear " << c.clear;
    }
}

TEST_F(WorkSheetExecute, BlockOutputGoesToTheOutputAndAFailingBlocksToTheErrorPane) {
    auto& w = sheet();
    ASSERT_TRUE(w.mmDBMS_Output->isChecked());
    run(w, QStringLiteral("begin\r\n  dbms_output.put_line('first');\r\n  dbms_output.put_line('second');\r\nend;"));
    EXPECT_EQ(text(w.meRespSQL), "Statement processed\nfirst\nsecond");
    run(w, QStringLiteral("begin\r\n  dbms_output.put_line('before');\r\n  raise no_data_found;\r\nend;"));
    EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespError);
    EXPECT_TRUE(text(w.meRespError).contains(QStringLiteral("ORA-01403")));
    EXPECT_TRUE(text(w.meRespError).endsWith(QStringLiteral("before")));
    EXPECT_EQ(text(w.meRespSQL), "Statement processed");
}

TEST_F(WorkSheetExecute, ATypingErrorIsMarkedUnderItsLineAndInTheEditor) {
    auto& w = sheet();
    run(w, QStringLiteral("-- the query\r\nselect * fromm dual"));
    EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespError);
    const QStringList pane = text(w.meRespError).split(u'\n');
    ASSERT_GE(pane.size(), 5);
    EXPECT_EQ(pane[0], "-- the query");
    EXPECT_EQ(pane[1], "select * fromm dual");
    EXPECT_EQ(pane[2], QString(9, u' ') + QStringLiteral("*****"));
    EXPECT_EQ(pane[3], "");
    EXPECT_TRUE(pane[4].startsWith(QStringLiteral("ORA-")));
    EXPECT_NE(w.meWork->markersAtLine(1) & (1u << ui::CodeEditor::ErrorLineMarker), 0u) << "the editor marks the line";
    run(w, QStringLiteral("select * from dual"));
    EXPECT_EQ(w.meWork->markersAtLine(0), 0u) << "until the next Execute";
}

TEST_F(WorkSheetExecute, AProcedureWithErrorsListsOnlyItsOwnErrorsOnEveryRun) {
    auto& w = sheet();
    run(w, QStringLiteral("create or replace procedure ws_other is begin x := 1; end;"));
    const QString body = QStringLiteral("create or replace procedure ws_broken is\r\nbegin\r\n  y := 2;\r\nend;");
    for (int attempt = 0; attempt < 2; ++attempt) {
        run(w, body);
        EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespError) << attempt;
        const QStringList pane = text(w.meRespError).split(u'\n');
        ASSERT_GE(pane.size(), 2) << attempt;
        EXPECT_TRUE(pane[0].startsWith(QStringLiteral("3/"))) << pane[0].toStdString();
        EXPECT_FALSE(text(w.meRespError).contains(QStringLiteral("X"))) << "ws_other's errors are not listed";
        EXPECT_TRUE(w.lError) << "no statistics after a probe that found errors";
    }
}

TEST_F(WorkSheetExecute, StatisticsShowTheSessionsFigureChanges) {
    makeTable(5);
    auto& w = sheet();
    ASSERT_GE(w.ORACLESid, 0);
    const auto figures = [&] {
        return dbaRows(QStringLiteral("select block_gets, block_changes from v$sess_io where sid = %1").arg(w.ORACLESid))
            .value(0)
            .split(u'|');
    };
    const QStringList before = figures();
    w.mmStatistics->trigger();
    run(w, QStringLiteral("update ws_t set name = 'y' where id <= 3"));
    const QStringList after = figures();
    EXPECT_EQ(w.laBlocks->text().toLongLong(), after[0].toLongLong() - before[0].toLongLong());
    EXPECT_EQ(w.laBlockChanges->text(), "3");
    EXPECT_EQ(w.laBlockChanges->text().toLongLong(), after[1].toLongLong() - before[1].toLongLong());
    EXPECT_EQ(w.pcResp->currentWidget(), w.tabSesStat);
    w.btRollback->click();
    settle(w);
}

TEST_F(WorkSheetExecute, WithoutDictionaryRightsEachStatementSaysSoAndStatisticsStopOnce) {
    dbaExecute(QStringLiteral("create user ws_plain identified by ws_plain"));
    dbaExecute(QStringLiteral("grant create session to ws_plain"));
    main->osOracle.logon(QStringLiteral("WS_PLAIN"), QStringLiteral("WS_PLAIN"), connectString());
    main->connUser = QStringLiteral("WS_PLAIN");
    auto& w = sheet();
    EXPECT_EQ(w.ORACLESid, -1);
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("SELECT ANY DICTIONARY privileg is missing"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Error on statistic!"));
    run(w, QStringLiteral("begin null; end;"));
    EXPECT_FALSE(w.mmStatisticsView->isEnabled());
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("SELECT ANY DICTIONARY privileg is missing"));
    run(w, QStringLiteral("begin null; end;"));
    EXPECT_EQ(text(w.meRespSQL), "Statement processed");
}

TEST_F(WorkSheetExecute, ExecuteAgainBreaksALoopAndTheSessionStaysUsable) {
    auto& w = sheet();
    start(w, QStringLiteral("begin\r\n  loop\r\n    null;\r\n  end loop;\r\nend;"));
    ASSERT_TRUE(w.isRunning());
    EXPECT_EQ(w.spExe->toolTip(), "Cancel: break the running statement");
    EXPECT_EQ(w.spExe->text(), "Cancel") << "the pressed button says that it cancels";
    QThread::msleep(100);
    w.pTipkaF9 = true;
    w.spExeClick();
    EXPECT_TRUE(w.isRunning()) << "the keyboard does not break";
    w.spExe->click();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_TRUE(text(w.meRespError).contains(QStringLiteral("ORA-01013"))) << text(w.meRespError).toStdString();
    run(w, QStringLiteral("select 1 x from dual"));
    EXPECT_EQ(w.pcResp->currentWidget(), w.TabRespGrid);
}

TEST_F(WorkSheetExecute, ABreakOnAWorksheetLeavesAnotherWindowsCallOnTheMainSessionAlone) {
    auto& looping = openSheet();
    auto& waiting = openSheet();
    start(looping, QStringLiteral("begin\r\n  dbms_lock.sleep(1);\r\nend;"));
    start(waiting, QStringLiteral("select 1 x from dual"));
    ASSERT_TRUE(waiting.isRunning());
    waiting.spExe->click();   // breaks its own run, which still waits for the session
    ASSERT_TRUE(waitIdle(waiting));
    ASSERT_TRUE(waitIdle(looping));
    EXPECT_TRUE(text(waiting.meRespError).contains(QStringLiteral("ORA-01013")));
    EXPECT_EQ(looping.pcResp->currentWidget(), looping.TabRespSQL) << text(looping.meRespError).toStdString();
}

} // namespace

namespace {

TEST_F(WorkSheetExecute, TheNavigatorReopensTheResultOnTheWorkerNarrowedByExample) {
    makeTable(20);
    auto& w = sheet();
    w.mmQueryByExample->trigger();
    EXPECT_TRUE(w.oNavigator->buttonVisible(ui::DataSetNavigator::Button::ExecuteQuery));
    run(w, QStringLiteral("select t.*, t.rowid from ws_t t order by id"));
    w.oNavigator->click(ui::DataSetNavigator::Button::EnterQuery);
    ui::DataSetModel* model = w.dbgSelect->dataModel();
    ASSERT_EQ(model->rowCount(), 1);
    ASSERT_TRUE(model->setData(model->index(0, 0), QStringLiteral(">= 18")));
    w.oNavigator->click(ui::DataSetNavigator::Button::ExecuteQuery);
    EXPECT_TRUE(w.isRunning() || w.statements().quDynWork.recordCount() == 3);
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(w.statements().quDynWork.recordCount(), 3);
    EXPECT_EQ(w.dbgSelect->dataSet(), &w.statements().quDynWork);

    dbaExecute(QStringLiteral("insert into plom.ws_t values (21, 'late')"));
    w.oNavigator->click(ui::DataSetNavigator::Button::Refresh);
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(w.statements().quDynWork.recordCount(), 4) << "Refresh reads the rows again, with the conditions";

    w.mmQueryByExample->trigger();
    EXPECT_FALSE(w.oNavigator->buttonVisible(ui::DataSetNavigator::Button::ExecuteQuery));
}

} // namespace
