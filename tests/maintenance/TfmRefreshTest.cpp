// The refresh window against two embedded databases joined by a link: lists, runs with the pipe's
// counters, errors inside and outside the block, the transaction buttons, closing, and the files.
#include "MaintenanceFixture.h"
#include "../platform/QtPrinters.h"
#include "../shell/SessionHold.h"

#include "maintenance/RefreshDriver.h"
#include "maintenance/TfmRefresh.h"
#include "workspace/DrivenWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <optional>

using platform::DialogResult;

namespace {

class TfmRefreshTest : public MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        // The source: 250 rows in another database, reached through the link SECOND.
        secondFile = home.filePath(QStringLiteral("second.db"));
        second = std::make_unique<dbaccess::Session>(environment);
        second->logon(QStringLiteral("PLOM"), QStringLiteral("PLOM"), QStringLiteral("embedded:") + secondFile);
        execute(*second, QStringLiteral("create table plom.rf_t (id number primary key, name varchar2(40), datumipl date)"));
        execute(*second, QStringLiteral("begin for i in 1..250 loop insert into plom.rf_t values (i, 'name ' || i, sysdate); end loop; commit; end;"));
        // The destination: ten rows, five of them with other names, and one the source lacks.
        execute(main->osOracle, QStringLiteral("create table plom.rf_t (id number primary key, name varchar2(40) unique, datumipl date)"));
        execute(main->osOracle, QStringLiteral("begin for i in 1..10 loop insert into plom.rf_t values (i, case when i <= 5 then 'old ' else 'name ' end || i, null); "
                                               "end loop; insert into plom.rf_t values (300, 'gone', null); commit; end;"));
        execute(main->osOracle, QStringLiteral("create database link second connect to plom identified by plom using 'embedded:%1'").arg(secondFile));
    }

    void TearDown() override {
        delete window.data();
        second.reset();
        MaintenanceFixture::TearDown();
    }

    static void execute(dbaccess::Session& session, const QString& sql) {
        dbaccess::Query query(session);
        query.setSqlText(sql);
        query.execute();
    }

    QString mainValue(const QString& sql) {
        dbaccess::Query query(main->osOracle);
        query.setSqlText(sql);
        query.execute();
        return query.eof() ? QString() : query.field(0).asString();
    }

    // A window with the source PLOM.RF_T@SECOND and the destination PLOM.RF_T, columns and key loaded.
    void openWindow() {
        window = new maintenance::TfmRefresh(*main);
        window->cbDBLDest->setEditText(QStringLiteral("SECOND"));
        window->cbUserSource->setEditText(QStringLiteral("PLOM"));
        window->cbTableSource->setEditText(QStringLiteral("RF_T"));
        window->cbUserDest->setEditText(QStringLiteral("PLOM"));
        window->cbTableDest->setEditText(QStringLiteral("RF_T"));
        window->tmColumnsTimer();
        settle();
    }

    // The window's lists are read on the session queue; the test goes on with what they showed.
    void settle() { EXPECT_TRUE(waitUntil([&] { return window->sessionWorkIdle(); })); }

    bool runToEnd() {
        window->btRefreshClick();
        return waitUntil([&] { return !window->running(); });
    }

    QStringList counters() const {
        return {window->laStatus->text(), window->laCounter->text(), window->laUpdated->text(), window->laInserted->text(),
                window->laDeleted->text()};
    }

    QString secondFile;
    std::unique_ptr<dbaccess::Session> second;
    QPointer<maintenance::TfmRefresh> window;
};

TEST_F(TfmRefreshTest, SourceListsComeThroughTheLinkAndFollowItsChanges) {
    second->logoff();
    auto secondDba = std::make_unique<dbaccess::Session>(environment);
    secondDba->logon(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"), QStringLiteral("embedded:") + secondFile);
    execute(*secondDba, QStringLiteral("create user onlysecond identified by x"));
    window = new maintenance::TfmRefresh(*main);
    settle();
    auto users = [](QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    };
    EXPECT_TRUE(users(window->cbUserDest).contains(QStringLiteral("PLOM")));
    for (int round = 0; round < 2; ++round) {
        window->cbDBLDest->setEditText(QStringLiteral("SECOND"));
        settle();
        EXPECT_TRUE(users(window->cbUserSource).contains(QStringLiteral("ONLYSECOND")));
        EXPECT_FALSE(users(window->cbUserDest).contains(QStringLiteral("ONLYSECOND")));
        window->cbDBLDest->setEditText(QString());
        settle();
        EXPECT_FALSE(users(window->cbUserSource).contains(QStringLiteral("ONLYSECOND")));
    }
    // The link list names the link, and the columns and key come from the source.
    bool listed = false;
    for (int i = 0; i < window->cbDBLDest->count(); ++i) listed = listed || window->cbDBLDest->itemText(i) == QStringLiteral("SECOND");
    EXPECT_TRUE(listed);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
}

TEST_F(TfmRefreshTest, ColumnsKeyTicksAndDrags) {
    openWindow();
    ASSERT_EQ(window->sgSelCol->rowCount(), 3);
    EXPECT_FALSE(window->sgSelCol->isHidden());
    EXPECT_EQ(window->sgSelCol->item(1, 1)->text(), QStringLiteral("NAME"));
    ASSERT_EQ(window->lbUnique->count(), 1);
    EXPECT_EQ(window->lbUnique->item(0)->text(), QStringLiteral("ID NUMBER"));
    window->sgSelColClick(1, 0);
    EXPECT_EQ(window->sgSelCol->item(1, 0)->text(), QStringLiteral(" + "));
    window->sgSelColClick(1, 0);
    EXPECT_EQ(window->sgSelCol->item(1, 0)->text(), QStringLiteral(" "));
    window->lbUniqueDragDrop(1);
    EXPECT_EQ(window->lbUnique->item(1)->text(), QStringLiteral("NAME VARCHAR2"));
    window->lbUnique->setCurrentRow(0);
    window->lbUniqueDblClick();
    ASSERT_EQ(window->lbUnique->count(), 1);
    EXPECT_EQ(window->lbUnique->item(0)->text(), QStringLiteral("NAME VARCHAR2"));
    window->edSeqFieldDragDrop(0);
    EXPECT_EQ(window->edSeqField->text(), QStringLiteral("ID"));
}

TEST_F(TfmRefreshTest, RunCopiesUpdatesAndDeletesThenRollbackAndCommit) {
    openWindow();
    window->cbDelete->setChecked(true);
    ASSERT_TRUE(runToEnd());
    // 250 source rows and the 251 destination rows of the delete loop.
    EXPECT_EQ(counters(), (QStringList{"ENDED", "501", "10", "240", "1"}));
    EXPECT_EQ(window->pcRefresh->currentWidget(), window->tsRefresh);
    EXPECT_TRUE(window->btCommit->isEnabled());
    EXPECT_TRUE(window->btRollback->isEnabled());
    window->btRollbackClick();
    settle();
    EXPECT_FALSE(window->btCommit->isEnabled());
    EXPECT_EQ(counters(), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from plom.rf_t")), QStringLiteral("11"));

    ASSERT_TRUE(runToEnd());
    window->btCommitClick();
    settle();
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) || '/' || min(name) || '/' || max(id) from plom.rf_t")), QStringLiteral("250/name 1/250"));
}

// The commit of a large refresh takes its time: Commit waits for the refresh session on the worker
// (here a statement holds it), the window goes on turning, and the buttons follow the answer.
TEST_F(TfmRefreshTest, CommitWaitsForTheRefreshSessionOnTheWorker) {
    openWindow();
    ASSERT_TRUE(runToEnd());
    ASSERT_TRUE(window->btCommit->isEnabled());
    {
        SessionHold hold(window->osOracleThread, QStringLiteral("the refresh"));
        BlockWatch watch(window->osOracleThread);
        watch.step(QStringLiteral("Commit of the refresh"));
        window->btCommitClick();
        busywatch::turn(300);
        busywatch::expectNotBlocked(watch);
        EXPECT_FALSE(window->sessionWorkIdle()) << "the commit waits for the session";
        EXPECT_FALSE(window->btCommit->isEnabled());
        busywatch::expectBroken(hold);
    }
    settle();
    EXPECT_FALSE(window->btCommit->isEnabled());
    EXPECT_FALSE(window->osOracleThread.inTransaction());
    EXPECT_NE(dbaValue(QStringLiteral("select count(*) from plom.rf_t")), QStringLiteral("11")) << "committed, not rolled back";
}

TEST_F(TfmRefreshTest, InsertErrorIsListedAndTheRunGoesOn) {
    execute(main->osOracle, QStringLiteral("delete plom.rf_t where id = 7"));
    execute(main->osOracle, QStringLiteral("insert into plom.rf_t values (1000, 'name 7', null)"));
    main->osOracle.commit();
    openWindow();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(window->laStatus->text(), QStringLiteral("ENDED"));
    EXPECT_EQ(window->laInserted->text(), QStringLiteral("240"));
    const QString errors = window->meErr->toPlainText();
    EXPECT_TRUE(errors.startsWith(QStringLiteral("ERROR ON INSERTING:   7"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("ORA-00001"))) << errors.toStdString();
    // The key text, the line break, four blanks and the error: 95 characters in all.
    EXPECT_LE(errors.section(QStringLiteral("INSERTING:   "), 1).remove('\r').size(), 95);
    EXPECT_EQ(window->pcRefresh->currentWidget(), window->tsErrors);
}

TEST_F(TfmRefreshTest, LockedDestinationEndsTheRunWithItsError) {
    execute(*dba, QStringLiteral("lock table plom.rf_t in exclusive mode"));
    openWindow();
    ASSERT_TRUE(runToEnd());
    dba->rollback();
    EXPECT_EQ(window->laStatus->text(), QStringLiteral("ERROR"));
    const QStringList lines = window->meErr->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("ERROR ON REFRESHING TABLE RF_T"));
    EXPECT_EQ(lines[1], QString(37, '-'));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("ORA-00054"))) << lines[2].toStdString();
    EXPECT_EQ(window->pcRefresh->currentWidget(), window->tsErrors);
}

TEST_F(TfmRefreshTest, ProcedureOptionEndsTheWaitWithoutAnEndMessage) {
    openWindow();
    window->cbProc->setChecked(true);
    window->edProcedure->setText(QStringLiteral("PLOM.RF_REFRESH"));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(window->laStatus->text(), QStringLiteral("ENDED"));
    EXPECT_EQ(mainValue(QStringLiteral("select status from all_objects where owner = 'PLOM' and object_name = 'RF_REFRESH'")), QStringLiteral("VALID"));
}

TEST_F(TfmRefreshTest, BlockWithoutThePipeLeavesItsTotalsInTheErrorTable) {
    openWindow();
    window->cbPipe->setChecked(false);
    window->btSkriptClick();
    EXPECT_EQ(window->pcRefresh->currentWidget(), window->tsSQLBlock);
    EXPECT_FALSE(window->meBlock->toPlainText().contains(QStringLiteral("dbms_pipe")));
    execute(window->osOracleThread, window->quDyn.sqlText());
    window->osOracleThread.commit();
    EXPECT_EQ(dbaValue(QStringLiteral("select error_cont from orvi_util.orvi_err where error_type = 'PLOM.RF_T'")),
              QStringLiteral("ALL:250  UPDATED:10  INSERTED:240  DELETED:0  ERRORS:0"));
}

TEST_F(TfmRefreshTest, CloseWaitsForTheRunAndAsksAboutAnOpenTransaction) {
    openWindow();
    window->btRefreshClick();
    EXPECT_FALSE(window->close());   // refused while the worker runs
    ASSERT_TRUE(waitUntil([&] { return !window->running(); }));
    dialogs.answerMessage(DialogResult::Cancel, QStringLiteral("Commit"));
    EXPECT_FALSE(window->close());
    dialogs.answerMessage(DialogResult::No, QStringLiteral("Commit"));
    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from plom.rf_t")), QStringLiteral("11"));
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(TfmRefreshTest, RefreshCommandReadsTheFileAndHoldsTheProgramsClose) {
    QDir().mkpath(drives.filePath(QStringLiteral("C/RFS")));
    QFile file(drives.filePath(QStringLiteral("C/RFS/DEMO.RFS")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#two tables\r\nOWNERS=PLOM\r\nTABLES=RF_T\r\nOWNERD=PLOM\r\nTABLED=RF_T\r\nDBLD=SECOND\r\nFIELDS=NAME\r\nDELETE=TRUE\r\n#\r\n"
               "OWNERS=PLOM\r\nTABLES=RF_T\r\nOWNERD=PLOM\r\nTABLED=RF_T\r\nDBLD=SECOND\r\nUNIQUE=NAME VARCHAR2\r\nUPDATE=FALSE\r\n#\r\n");
    file.close();
    workspace::DrivenCommand command{QStringLiteral("REFRESH"), QStringLiteral("C:\\RFS\\DEMO.RFS")};
    std::optional<workspace::DrivenResult> ended;
    command.ended = [&](workspace::DrivenResult result) { ended = result; };
    EXPECT_EQ(maintenance::RefreshDriver().run(*main, command), workspace::DrivenResult::RunsOn);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<maintenance::TfmRefresh*>(w)) window = r;
    ASSERT_TRUE(window);
    settle();
    EXPECT_TRUE(main->closeHeld());
    // The second block, built from its own columns, with its own key and options.
    EXPECT_EQ(window->cbDBLDest->currentText(), QStringLiteral("SECOND"));
    EXPECT_TRUE(window->cbDelete->isChecked());   // kept from the first block
    EXPECT_FALSE(window->cbUpdate->isChecked());
    const QString block = window->quDyn.sqlText();
    EXPECT_TRUE(block.contains(QStringLiteral("CURSOR cOrig(sUnique1 VARCHAR2) is select * from PLOM.RF_T"))) << block.toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("      null;")));
    EXPECT_TRUE(block.contains(QStringLiteral("cPrava is select * from PLOM.RF_T@SECOND;")));
    bool released = false;
    main->closeReleased = [&] { released = true; };
    EXPECT_FALSE(ended) << "the work ends with a refresh or with the window";
    delete window.data();
    EXPECT_FALSE(main->closeHeld());
    EXPECT_TRUE(released);
    EXPECT_EQ(ended, std::optional(workspace::DrivenResult::Done));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
}

} // namespace
