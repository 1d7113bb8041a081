// The lock window's console: activation, current locks, erasing a connection, the history with
// print, replay and statistics, the locking parameters and the job queue.
#include "MaintenanceFixture.h"

#include "maintenance/TfmLock.h"
#include "platform/DateTimeFormat.h"
#include "ui/TThemedDBGrid.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using platform::DialogResult;

namespace {

// Each test builds a fresh TfmLock on main, and TearDown destroys it before the fixture's own
// TearDown.
class TfmLockConsoleTest : public MaintenanceFixture {
protected:
    void SetUp() override {
        MaintenanceFixture::SetUp();
        window = std::make_unique<maintenance::TfmLock>(*main);
    }

    void TearDown() override {
        window.reset();
        MaintenanceFixture::TearDown();
    }

    // A history row requested `minutesAgo` minutes before now and answered `waited` seconds later.
    void logRequest(const QString& message, double minutesAgo = 1, int waited = 0, const QString& answer = QStringLiteral("OK")) {
        dbaExecute(QStringLiteral("insert into orvi_util.orvi_lock (lockdate, lockrespdate, lockmess, lockresp, lockuser, lockconn) "
                                  "values (sysdate - %1/1440, sysdate - %1/1440 + %2/86400, '%3', '%4', 'ADMIN', 1)")
                       .arg(minutesAgo)
                       .arg(waited)
                       .arg(message, answer));
    }

    // A history row at a given moment ("DD.MM.YYYY HH24:MI:SS").
    void logAt(const QString& moment, const QString& message) {
        dbaExecute(QStringLiteral("insert into orvi_util.orvi_lock (lockdate, lockrespdate, lockmess, lockresp, lockuser, lockconn) "
                                  "values (to_date('%1', 'DD.MM.YYYY HH24:MI:SS'), to_date('%1', 'DD.MM.YYYY HH24:MI:SS'), "
                                  "'%2', 'OK', 'ADMIN', 1)")
                       .arg(moment, message));
    }

    // The history of one day, as the lock server writes it: ADMIN (connection 1) holds V while
    // JANEZ (connection 2) waits for it, Q1 is locked and unlocked within one second, W stays
    // locked. `newestFirst` writes the rows in the opposite order.
    void logDay(const QString& day, bool newestFirst) {
        // Both Q1 rows carry the same second, so their relative order comes only from insertion
        // order.
        QList<QPair<QString, QString>> rows{
            {QStringLiteral("10:00:00"), QStringLiteral("Z#LOCK1#ADMIN#1#T#V#")},
            {QStringLiteral("10:01:00"), QStringLiteral("Z#LOCK2#JANEZ#2#T#V#")},
            {QStringLiteral("10:02:00"), QStringLiteral("O#LOCK1#ADMIN#1#T#V#")},
            {QStringLiteral("10:03:00"), QStringLiteral("Z#LOCK8#PLOM#4#TEST#Q1#")},
            {QStringLiteral("10:03:00"), QStringLiteral("O#LOCK8#PLOM#4#TEST#Q1#")},
            {QStringLiteral("10:04:00"), QStringLiteral("Z#LOCK3#X#3#T#W#")},
        };
        // Reversing changes only the order in which rows are inserted; their timestamps stay the
        // same.
        if (newestFirst) std::reverse(rows.begin(), rows.end());
        // `day` must be in dd.MM.yyyy form, so that day + ' ' + time matches logAt's DD.MM.YYYY
        // HH24:MI:SS.
        for (const auto& [time, message] : rows) logAt(day + u' ' + time, message);
    }

    // Today in the platform's date format, which is the form the window writes into its date
    // fields.
    QString today() const { return platform::DateTimeFormat().formatDate(QDate::currentDate()); }

    std::unique_ptr<maintenance::TfmLock> window;
};

TEST_F(TfmLockConsoleTest, ActivationFindsTheNewServerAndShowsTodaysHistory) {
    // One row is logged now and one two days ago; only today's row is expected in the history.
    logRequest(QStringLiteral("Z#LOCK1#ADMIN#1#ARTIKLI#100#"), 0);
    logRequest(QStringLiteral("Z#LOCK1#ADMIN#1#ARTIKLI#200#"), 2 * 1440);
    window->FormActivate();
    ASSERT_TRUE(settle(*window));
    // With the new server's table present, the window sets p_semaphorNew and hides the refresh
    // button.
    EXPECT_TRUE(window->p_semaphorNew);
    EXPECT_TRUE(window->btRefresh->isHidden());
    EXPECT_EQ(window->edLDate->text(), today());
    EXPECT_EQ(window->edDatum->text(), today());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("LOCK PLOM@DEMO"));
    EXPECT_FALSE(window->dbgLog->isHidden());
    EXPECT_EQ(window->quLog.recordCount(), 1);   // the history starts with today
}

TEST_F(TfmLockConsoleTest, TheOldServersCountIsReadUntilItStops) {
    // Renaming plom.orvi_alm makes activation choose the old server (p_semaphorNew false). The
    // locks then come from plom.orvisemaphor, which holds three rows.
    dbaExecute(QStringLiteral("alter table plom.orvi_alm rename to orvi_alm_old"));
    for (int conn : {1, 2, 3})
        dbaExecute(QStringLiteral("insert into plom.orvisemaphor (conn_sem, user_sem, tip__sem, vred_sem, datumsem) "
                                  "values (%1, 'ADMIN', 'T', 'V%1', sysdate)").arg(conn));
    window->FormActivate();
    ASSERT_TRUE(settle(*window));
    EXPECT_FALSE(window->p_semaphorNew);
    window->btRefreshClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(window->laVseh->text(), QStringLiteral("3"));
    EXPECT_EQ(window->quList.recordCount(), 3);
}

TEST_F(TfmLockConsoleTest, ListCountsLocksByConnectionAndFiltersTheGrid) {
    // The connection with more locks has the higher number: the list goes by count, not by number.
    for (const auto& [conn, value] : std::vector<std::pair<int, QString>>{{5, QStringLiteral("A")}, {6, QStringLiteral("B")}, {6, QStringLiteral("C")}})
        dbaExecute(QStringLiteral("insert into plom.orvisemaphor (conn_sem, user_sem, tip__sem, vred_sem, datumsem) "
                                  "values (%1, 'ADMIN', 'T', '%2', sysdate)").arg(conn).arg(value));
    // Setting the flag directly skips FormActivate and picks the new server's list.
    window->p_semaphorNew = true;
    window->btListClick();
    ASSERT_TRUE(settle(*window));
    // One line per connection as "conn:<n> : <count>". Connection 6 has two locks and comes before
    // 5, which has one.
    EXPECT_EQ(window->meTmp->toPlainText(), QStringLiteral("conn:6 : 2\nconn:5 : 1"));
    EXPECT_EQ(window->laVseh->text(), QStringLiteral("3"));
    // edConn narrows the grid to connection 5's single lock.
    window->edConn->setText(QStringLiteral("5"));
    window->RefreshSemAlm();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(window->quList.recordCount(), 1);
}

TEST_F(TfmLockConsoleTest, ErasingAConnectionNeedsTheServersOk) {
    dbaExecute(QStringLiteral("insert into plom.orvisemaphor (conn_sem, user_sem, tip__sem, vred_sem, datumsem) values (5, 'ADMIN', 'T', 'V', sysdate)"));
    window->p_semaphorNew = true;
    window->RefreshSemAlm();
    ASSERT_TRUE(settle(*window));
    // No server answers: the erase fails and nothing is read again.
    dialogs.answerMessage(DialogResult::Yes, QStringLiteral("POTRDI BRISANJE POVEZAVE 5 !"))
        .answerMessage(DialogResult::Ok, QStringLiteral("Brisanje zaklepanja ni uspešno: "));
    window->btCloseConnClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from plom.orvisemaphor")), QStringLiteral("1"));

    // With the lock server running, the erase removes the row and the list is read again.
    startLockServer();
    dialogs.answerMessage(DialogResult::Yes, QStringLiteral("POTRDI BRISANJE POVEZAVE 5 !"));
    window->btCloseConnClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from plom.orvisemaphor")), QStringLiteral("0"));
    EXPECT_EQ(window->quList.recordCount(), 0);   // the list was read again
}

TEST_F(TfmLockConsoleTest, ErasingWithoutAChosenConnectionIsRefused) {
    dbaExecute(QStringLiteral("insert into plom.orvisemaphor (conn_sem, user_sem, tip__sem, vred_sem, datumsem) values (5, 'ADMIN', 'T', 'V', sysdate)"));
    startLockServer();
    window->p_semaphorNew = true;
    window->rbAlarm->setChecked(true);
    // No row is current in an empty list, so the erase has no connection to use.
    window->RefreshSemAlm();   // the alarm list is empty: no connection is chosen
    ASSERT_TRUE(settle(*window));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Choose the connection to erase."));
    window->btCloseConnClick();
    ASSERT_TRUE(settle(*window));
    // The queued answer was used up, so the refusal was shown. No confirmation was asked, since
    // none was queued and the row count is unchanged.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from plom.orvisemaphor")), QStringLiteral("1"));
}

TEST_F(TfmLockConsoleTest, HistoryTakesValuesAndPrintsFromTheCurrentRow) {
    // Before a query there is nothing to print.
    dialogs.answerMessage(DialogResult::Yes, QStringLiteral("First, prepare data with Refresh button !"));
    window->spPrintClick();
    logRequest(QStringLiteral("Z#LOCK7#ADMIN#12#ARTIKLI#100#"), 3);
    logRequest(QStringLiteral("O#LOCK7#ADMIN#12#ARTIKLI#100#"), 2, 5);
    logRequest(QStringLiteral("AI#ALARM7#ADMIN#12#ARTIKLI#100#"), 1);
    logRequest(QStringLiteral("plain text"), 0.5);
    // A start date of yesterday brings in all four rows just logged.
    window->edLDate->setText(QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy")));
    window->btLRefreshClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(window->quLog.recordCount(), 2);   // Z#, O#: the alarm and the plain text are not lock codes
    // The grid is newest first, so the current row is the O# row rather than the earlier Z#.
    EXPECT_EQ(window->quLog.field(QStringLiteral("LOCKMESS")).asString(), QStringLiteral("O#LOCK7#ADMIN#12#ARTIKLI#100#"));
    window->dbgLogDblClick();
    // Double-clicking copies the sixth #-separated field of the current message into the value
    // filter.
    EXPECT_EQ(window->edLValue->text(), QStringLiteral("100"));

    window->edLValue->clear();
    window->edLTraja->setText(QStringLiteral("4"));
    window->btLRefreshClick();
    ASSERT_TRUE(settle(*window));
    // A 4-second minimum keeps only the O# row, which was answered 5 seconds after its request.
    EXPECT_EQ(window->quLog.recordCount(), 1);   // only the answer that came five seconds later

    // With all three code boxes unticked, the code filter is dropped and every row shows.
    for (QCheckBox* box : {window->cbLock, window->cbUnlock, window->cbUnlockI}) box->setChecked(false);
    window->edLTraja->setText(QStringLiteral("0"));
    window->btLRefreshClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(window->quLog.recordCount(), 4);   // no box ticked: every code
    // Newest first, row 1 is the AI alarm row. Printing from it gives a header, a rule and rows 1
    // to 3, which makes 5 lines.
    window->dbgLog->dataModel()->setCurrentRow(1);
    window->spPrintClick();
    ASSERT_TRUE(settle(*window));
    const QStringList lines = window->meTmp->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 5);   // the header, its rule and the rows from the current one on
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Notify Interest \t7 \tADMIN \tARTIKLI \t100")));
    // Print shows its result on the memo tab. btNazaj goes back to the list tab here, but to the
    // history tab after the statistics.
    EXPECT_EQ(window->pcList->currentWidget(), window->tabMemo);
    window->btNazajClick();
    EXPECT_EQ(window->pcList->currentWidget(), window->tabList);

    // A duration that is not an integer is reported as a conversion message.
    window->edLTraja->setText(QStringLiteral("abc"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("'abc' is not a valid integer value"));
    window->btLRefreshClick();
}

TEST_F(TfmLockConsoleTest, ReplayListsTheLocksStillOpenOldestFirstWhateverTheGridsOrder) {
    // The last month is listed newest first; older periods come unsorted (here newest first too).
    const QString recent = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy"));
    const QString old = QDate::currentDate().addDays(-60).toString(QStringLiteral("dd.MM.yyyy"));
    // One day is stored oldest first and the other newest first. The replay output must be the
    // same for both.
    for (const auto& [day, newestFirst] : {std::pair{recent, false}, std::pair{old, true}}) {
        SCOPED_TRACE(day.toStdString());
        // The table is cleared on each pass, so only that day's six rows are present.
        dbaExecute(QStringLiteral("delete orvi_util.orvi_lock"));
        logDay(day, newestFirst);
        // The start date is the day before, so all six rows of the day fall inside the query.
        window->edLDate->setText(QDate::fromString(day, QStringLiteral("dd.MM.yyyy")).addDays(-1).toString(QStringLiteral("dd.MM.yyyy")));
        window->rbLSemaphor->setChecked(true);
        window->btLRefreshClick();
        ASSERT_TRUE(settle(*window));
        ASSERT_EQ(window->quLog.recordCount(), 6);
        window->btListOpenClick();
        ASSERT_TRUE(settle(*window));
        EXPECT_EQ(window->pcList->currentWidget(), window->tabMemo);
        // ADMIN holds V with JANEZ waiting (the unlock leaves a slot somebody waits for); Q1 was
        // released in the second it was taken; W is open with nobody waiting.
        EXPECT_EQ(window->meTmp->toPlainText().split(u'\n'),
                  (QStringList{day + QStringLiteral(" 10:00:00 \tADMIN(1)  \tV  \tJANEZ(2)  ") + day + QStringLiteral(" 10:01:00"),
                               day + QStringLiteral(" 10:04:00 \tX(3)  \tW  \t()  ")}));
    }
}

// The period runs from 10:00 to 10:59, so the 09:59:59 row is left out. 10:03 counts Q1's lock and
// unlock, and 10:04 counts W plus the alarm at 10:04:30, so 1+1+1+2+2 gives a total of 7.
TEST_F(TfmLockConsoleTest, StatisticsCountTheRequestsOfEachMinute) {
    const QString day = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd.MM.yyyy"));
    logDay(day, false);
    logAt(day + QStringLiteral(" 09:59:59"), QStringLiteral("Z#LOCK1#ADMIN#1#T#EARLY#"));   // before the period
    logAt(day + QStringLiteral(" 10:04:30"), QStringLiteral("AI#ALARM1#ADMIN#1#T#A#"));
    window->edDatum->setText(day);
    window->edOdUra->setText(QStringLiteral("10"));
    window->edOdMin->setText(QStringLiteral("00"));
    window->edDoUra->setText(QStringLiteral("10"));
    window->edDoMin->setText(QStringLiteral("59"));
    window->btDetStatClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(window->meTmp->toPlainText().split(u'\n'),
              (QStringList{day + QStringLiteral(" 10:00\t\t\t1"), day + QStringLiteral(" 10:01\t\t\t1"),
                           day + QStringLiteral(" 10:02\t\t\t1"), day + QStringLiteral(" 10:03\t\t\t2"),
                           day + QStringLiteral(" 10:04\t\t\t2"), QString(), QString(42, u'_'), QStringLiteral("  SKUPAJ : 7")}));
    EXPECT_EQ(window->pcList->currentWidget(), window->tabMemo);
    window->btNazajClick();
    EXPECT_EQ(window->pcList->currentWidget(), window->tabHist);

    // Minutes with at least two requests; without the alarms.
    window->edNr->setText(QStringLiteral("2"));
    window->cbAlarm->setChecked(false);
    window->btDetStatClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(window->meTmp->toPlainText().split(u'\n'),
              (QStringList{day + QStringLiteral(" 10:03\t\t\t2"), QString(), QString(42, u'_'), QStringLiteral("  SKUPAJ : 2")}));
}

TEST_F(TfmLockConsoleTest, DeletingTheHistoryAsksFirst) {
    logRequest(QStringLiteral("Z#LOCK1#ADMIN#1#T#V#"), 3 * 1440);
    logRequest(QStringLiteral("Z#LOCK1#ADMIN#1#T#W#"), 1);
    // Deleting before yesterday removes the row from three days ago and keeps the one from a
    // minute ago.
    window->edDateDelete->setText(QDate::currentDate().addDays(-1).toString(QStringLiteral("dd.MM.yyyy")));
    dialogs.answerMessage(DialogResult::No, QStringLiteral("POTRDI BRISANJE DATOTEKE LOGOV !"));
    window->btLogDeleteClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from orvi_util.orvi_lock")), QStringLiteral("2"));
    dialogs.answerMessage(DialogResult::Yes, QStringLiteral("POTRDI BRISANJE DATOTEKE LOGOV !"));
    window->btLogDeleteClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from orvi_util.orvi_lock")), QStringLiteral("1"));
    window->edDateDelete->setText(QStringLiteral("no date"));
    // The confirmation comes before the date check, so the Yes answer is used up before "Wrong
    // DATE !" appears.
    dialogs.answerMessage(DialogResult::Yes).answerMessage(DialogResult::Ok, QStringLiteral("Wrong DATE !"));
    window->btLogDeleteClick();
    ASSERT_TRUE(settle(*window));
    dialogs.answerMessage(DialogResult::Yes);
    // Truncating removes every row, including today's.
    window->btTruncateTableClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(dbaValue(QStringLiteral("select count(*) from orvi_util.orvi_lock")), QStringLiteral("0"));
}

TEST_F(TfmLockConsoleTest, SavingWritesTheParametersAndOnlyTheEditedModeRows) {
    window->pcList->setCurrentWidget(window->tabParam);
    ASSERT_TRUE(settle(*window));
    // Opening the parameters tab loads them: duration 60, job queue 0 and three locking mode rows.
    EXPECT_EQ(window->edDurationTime->text(), QStringLiteral("60"));
    EXPECT_EQ(window->edJob->text(), QStringLiteral("0"));
    ASSERT_EQ(window->quLocking.recordCount(), 3);
    // Someone changes row 12 meanwhile; the window must not write it back.
    dbaExecute(QStringLiteral("update plom.pr107par set val1_107 = 'LockingModeOld' where sifra107 = 12"));
    ui::DataSetModel* model = window->ThemedDBGrid1->dataModel();
    int row13 = -1;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->field(row, QStringLiteral("SIFRA107")).asInteger() == 13) row13 = row;
    ASSERT_GE(row13, 0);
    ASSERT_TRUE(model->setCurrentRow(row13));
    // Column 2 is the value edited for row 13.
    ASSERT_TRUE(model->setData(model->index(row13, 2), QStringLiteral("LockingModeNone")));
    // Moving to another row posts the edit: row 1 if row 13 is first, otherwise row 0. The posted
    // row's code is recorded in FLockingModeParams.
    ASSERT_TRUE(model->setCurrentRow(row13 == 0 ? 1 : 0));
    EXPECT_EQ(window->FLockingModeParams, QStringList{QStringLiteral("13")});
    window->edCleaningPeriod->setText(QStringLiteral("45"));
    window->btSaveParamClick();
    ASSERT_TRUE(settle(*window));
    // Each line is the code followed by its value. "1045" is code 10, the cleaning period, set to
    // 45. Row 12 keeps the outside change, row 13 has the edit and row 14 is unchanged.
    EXPECT_EQ(dbaRows(QStringLiteral("select sifra107 || val1_107 from plom.pr107par where attr_007 in ('aiLockingMode', "
                                     "'aiLockingCleaningPeriod') order by sifra107")),
              (QStringList{QStringLiteral("1045"), QStringLiteral("12LockingModeOld"), QStringLiteral("13LockingModeNone"),
                           QStringLiteral("14LockingModeNone")}));
    // The list of edited rows is emptied once they are written.
    EXPECT_TRUE(window->FLockingModeParams.isEmpty());

    // Without the application's permission nothing is written.
    logonAs(QStringLiteral("SYSTEM"), QStringLiteral("MANAGER"));
    window->edCleaningPeriod->setText(QStringLiteral("99"));
    dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Za shranjevanje parametrov je potrebna prijava."));
    window->btSaveParamClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(dbaValue(QStringLiteral("select val1_107 from plom.pr107par where attr_007 = 'aiLockingCleaningPeriod'")), QStringLiteral("45"));
}

// 9 is refused and 10 passes without a dialog. Text that is not a number gives the minimum message
// with the conversion error added, so exactly two dialogs appear.
TEST_F(TfmLockConsoleTest, TheDurationMustBeTenMinutesAtLeast) {
    const struct {
        QString text;
        QString message;
    } cases[] = {
        {QStringLiteral("9"), QStringLiteral("Minimalni čas zaklepanja je 10 minut")},
        {QStringLiteral("10"), QString()},
        {QStringLiteral("abc"), QStringLiteral("Minimalni čas zaklepanja je 10 minut\nEConvertError: 'abc' is not a valid integer value")},
    };
    for (const auto& c : cases) {
        window->edDurationTime->setText(c.text);
        if (!c.message.isEmpty()) dialogs.answerMessage(DialogResult::Ok, c.message);
        window->edDurationTimeExit();
    }
    EXPECT_EQ(dialogs.calls().size(), 2u);
}

TEST_F(TfmLockConsoleTest, TheJobQueueTakesAWholeNumberUpToAThousand) {
    window->edJob->setText(QStringLiteral("3"));
    window->btChangeJobClick();
    ASSERT_TRUE(settle(*window));
    EXPECT_EQ(dbaValue(QStringLiteral("select value from v$parameter where name = 'job_queue_processes'")), QStringLiteral("3"));
    EXPECT_EQ(window->edJob->text(), QStringLiteral("3"));
    // Each value is refused with the same message. "2 scope=both" counts as not a whole number, so
    // nothing after the number reaches the parameter change.
    for (const QString& refused : {QStringLiteral("x"), QStringLiteral("1001"), QStringLiteral("2 scope=both"), QStringLiteral("-1")}) {
        window->edJob->setText(refused);
        dialogs.answerMessage(DialogResult::Ok, QStringLiteral("Job_queue_processes must be a whole number from 0 to 1000 !"));
        window->btChangeJobClick();
        ASSERT_TRUE(settle(*window));
    }
    // The refused values leave the parameter at 3. queueProcesses(0) then resets it for later
    // tests.
    EXPECT_EQ(dbaValue(QStringLiteral("select value from v$parameter where name = 'job_queue_processes'")), QStringLiteral("3"));
    queueProcesses(0);
}

} // namespace
