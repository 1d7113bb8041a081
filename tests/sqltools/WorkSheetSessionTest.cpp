// Tests of the worksheet's windows and sessions: names and counters, the private session, Disconnect, and closing, also during a run.
#include "WorkSheetFixture.h"

#include <QLineEdit>

using platform::DialogResult;

namespace {

class WorkSheetSession : public WorkSheetFixture {
protected:
    QString scalar(sqltools::TfmWorkSheet& w, const QString& query) {
        run(w, query);
        dbaccess::DataSet& result = w.statements().quDynWork;
        return result.isOpen() && !result.isEmpty() ? result.field(0).asString() : QString();
    }

    static void closeAndWait(QPointer<sqltools::TfmWorkSheet> w) {
        w->close();
        EXPECT_TRUE(uitest::waitUntil([&w] { return w.isNull(); }, 60000)) << "the window closes and frees itself";
    }
};

TEST_F(WorkSheetSession, NamesCountersAndPrivateSessionNumbers) {
    QPointer<sqltools::TfmWorkSheet> first = &openSheet();
    QPointer<sqltools::TfmWorkSheet> second = &openSheet();
    EXPECT_EQ(first->objectName(), "WorkSheet_1");
    EXPECT_EQ(second->objectName(), "WorkSheet_2");
    EXPECT_EQ(first->tmpDataBaseName, "ORA_TMP1");
    EXPECT_EQ(second->tmpDataBaseName, "ORA_TMP2");
    closeAndWait(second);
    EXPECT_EQ(main->workSheetStevec, 1) << "closing the newest gives its number back";
    QPointer<sqltools::TfmWorkSheet> third = &openSheet();
    EXPECT_EQ(third->objectName(), "WorkSheet_2");
    EXPECT_EQ(third->tmpDataBaseName, "ORA_TMP3") << "the session counter only grows";
    closeAndWait(first);
    EXPECT_EQ(main->workSheetStevec, 2);
    EXPECT_TRUE(main->osOracle.isConnected()) << "closing never logs the main session off";
}

TEST_F(WorkSheetSession, ACancelledConnectDisablesExecuteUntilAGoodOne) {
    auto& w = sheet();
    w.mmConnectClick();
    EXPECT_FALSE(w.paSQLLeft->isEnabled());
    EXPECT_TRUE(main->osOracle.isConnected());
    EXPECT_EQ(w.windowTitle(), w.sCaption);
    privateUser = QStringLiteral("ADMIN");
    privatePassword = QStringLiteral("ADMIN");
    w.mmConnectClick();
    EXPECT_TRUE(w.paSQLLeft->isEnabled());
    EXPECT_EQ(scalar(w, QStringLiteral("select user from dual")), "ADMIN");
}

TEST_F(WorkSheetSession, APrivateLogonMovesEveryStatementAndLeavesTheMainWindowAlone) {
    dbaExecute(QStringLiteral("create table plom.ws_tx (a number)"));
    main->ORACLEVersionDod = QStringLiteral("q");
    const QString version = main->ORACLEVersion;
    auto& w = sheet();
    privateUser = QStringLiteral("ADMIN");
    privatePassword = QStringLiteral("ADMIN");
    w.mmConnectClick();
    settle(w);
    EXPECT_EQ(w.currDataBase, w.tmpDataBase.get());
    EXPECT_EQ(&w.statements().quDynWork.session(), w.tmpDataBase.get());
    EXPECT_EQ(&w.statements().quHistory.session(), w.tmpDataBase.get());
    EXPECT_EQ(w.edOwner->text(), "ADMIN") << "the history becomes the private user's";
    EXPECT_EQ(main->ORACLEVersionDod, "q");
    EXPECT_EQ(main->ORACLEVersion, version);
    EXPECT_EQ(main->connUser, "PLOM");
    EXPECT_FALSE(w.ORACLEVersion.isEmpty());
    EXPECT_EQ(scalar(w, QStringLiteral("select user from dual")), "ADMIN");
    const QString sid = dbaRows(QStringLiteral("select sid from v$session where username = 'ADMIN'")).value(0);
    EXPECT_EQ(QString::number(w.ORACLESid), sid) << "the session id is the private session's";

    // A transaction of the private session is one on another database name only when the names differ.
    run(w, QStringLiteral("insert into plom.ws_tx values (1)"));
    EXPECT_TRUE(w.jeVTransakciji(connectString()));
    EXPECT_FALSE(w.jeVTransakciji(QStringLiteral("embedded:/elsewhere.db")));
    EXPECT_TRUE(main->SessionInTransaction());

    dialogs.answerProgramMessage(DialogResult::No, QStringLiteral("Commit current transaction"));
    w.mmDisconnectClick();
    EXPECT_FALSE(w.tmpDataBase->isConnected());
    EXPECT_FALSE(w.paSQLLeft->isEnabled());
    EXPECT_TRUE(main->osOracle.isConnected());
}

TEST_F(WorkSheetSession, ClosingWithOpenWorkAsksAndCommitsOnYes) {
    dbaExecute(QStringLiteral("create table plom.ws_close (a number)"));
    QPointer<sqltools::TfmWorkSheet> w = &sheet();
    run(*w, QStringLiteral("insert into ws_close values (1)"));
    dialogs.answerProgramMessage(DialogResult::Yes, QStringLiteral("Commit current transaction"));
    closeAndWait(w);
    EXPECT_EQ(dbaRows(QStringLiteral("select count(*) from plom.ws_close")), QStringList{"1"});
}

// "No" undoes the sheet's own work on the main session, whether the sheet closes or moves to a
// private session; the main session is left without a transaction.
TEST_F(WorkSheetSession, NoOnTheMainSessionRollsBackTheSheetsOwnWorkOnCloseAndOnConnect) {
    dbaExecute(QStringLiteral("create table plom.ws_no (a number)"));
    QPointer<sqltools::TfmWorkSheet> closing = &openSheet();
    run(*closing, QStringLiteral("insert into ws_no values (1)"));
    ASSERT_TRUE(main->osOracle.inTransaction());
    dialogs.answerProgramMessage(DialogResult::No, QStringLiteral("Commit current transaction"));
    closeAndWait(closing);
    EXPECT_FALSE(main->osOracle.inTransaction()) << "closing";
    EXPECT_EQ(dbaRows(QStringLiteral("select count(*) from plom.ws_no")), QStringList{"0"}) << "closing";

    auto& moving = openSheet();
    run(moving, QStringLiteral("insert into ws_no values (2)"));
    ASSERT_TRUE(main->osOracle.inTransaction());
    privateUser = QStringLiteral("ADMIN");
    privatePassword = QStringLiteral("ADMIN");
    dialogs.answerProgramMessage(DialogResult::No, QStringLiteral("Commit current transaction"));
    moving.mmConnectClick();
    EXPECT_EQ(moving.currDataBase, moving.tmpDataBase.get());
    EXPECT_FALSE(main->osOracle.inTransaction()) << "connecting";
    EXPECT_EQ(dbaRows(QStringLiteral("select count(*) from plom.ws_no")), QStringList{"0"}) << "connecting";
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

TEST_F(WorkSheetSession, ClosingDuringARunOnTheMainSessionBreaksItAndClosesWhenItHasEnded) {
    QPointer<sqltools::TfmWorkSheet> w = &sheet();
    start(*w, QStringLiteral("begin\r\n  loop\r\n    null;\r\n  end loop;\r\nend;"));
    QThread::msleep(50);
    closeAndWait(w);
    EXPECT_TRUE(main->osOracle.isConnected());
    EXPECT_FALSE(main->osOracle.inTransaction());
}

TEST_F(WorkSheetSession, ClosingDuringALockWaitOnAPrivateSessionAsksAboutItsOpenWork) {
    dbaExecute(QStringLiteral("create table plom.ws_lock (a number)"));
    dbaExecute(QStringLiteral("insert into plom.ws_lock values (1)"));
    privateUser = QStringLiteral("PLOM");
    privatePassword = QStringLiteral("PLOM");
    QPointer<sqltools::TfmWorkSheet> w = &sheet();
    w->mmConnectClick();
    run(*w, QStringLiteral("insert into ws_lock values (2)"));
    dbaccess::Query holder(*dba);
    holder.setSqlText(QStringLiteral("update plom.ws_lock set a = 10 where a = 1"));
    holder.execute();
    start(*w, QStringLiteral("update ws_lock set a = 11 where a = 1"));
    QThread::msleep(100);
    ASSERT_TRUE(w->isRunning()) << "waits for the row lock";
    dialogs.answerProgramMessage(DialogResult::No, QStringLiteral("Commit current transaction"));
    closeAndWait(w);
    dba->rollback();
    EXPECT_EQ(dbaRows(QStringLiteral("select a from plom.ws_lock order by a")), QStringList{"1"})
        << "the private session's open insert was rolled back";
}

TEST_F(WorkSheetSession, ABrokenLockWaitLeavesThePrivateSessionUsable) {
    dbaExecute(QStringLiteral("create table plom.ws_wait (a number)"));
    dbaExecute(QStringLiteral("insert into plom.ws_wait values (1)"));
    privateUser = QStringLiteral("PLOM");
    privatePassword = QStringLiteral("PLOM");
    auto& w = sheet();
    w.mmConnectClick();
    dbaccess::Query holder(*dba);
    holder.setSqlText(QStringLiteral("update plom.ws_wait set a = 10"));
    holder.execute();
    start(w, QStringLiteral("update ws_wait set a = 11"));
    QThread::msleep(100);
    ASSERT_TRUE(w.isRunning());
    w.spExe->click();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_TRUE(text(w.meRespError).contains(QStringLiteral("ORA-01013")));
    dba->rollback();
    EXPECT_EQ(scalar(w, QStringLiteral("select count(*) from ws_wait")), "1");
}

} // namespace
