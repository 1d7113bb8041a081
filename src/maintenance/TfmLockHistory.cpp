// The lock window's history page: the query, taking a value, the print text, the replay of open
// locks, deleting the history and the per-minute statistics.
#include "maintenance/TfmLock.h"

#include "maintenance/LockHistoryFilter.h"
#include "maintenance/LockMessage.h"
#include "maintenance/LockQueries.h"
#include "maintenance/LockStatistics.h"
#include "maintenance/OpenLockReplay.h"
#include "platform/DateTimeFormat.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace maintenance {

// Copies the page into a LockHistoryFilter as text; checking and converting happen in
// LockHistoryQuery::bind.
LockHistoryFilter TfmLock::historyFilter() const {
    LockHistoryFilter filter;
    filter.semaphor = rbLSemaphor->isChecked();
    for (QCheckBox* box : {cbLock, cbUnlock, cbUnlockI, cbUnlockAll, cbCheck, cbShow, cbEnd}) filter.semaphorCodes << box->isChecked();
    for (QCheckBox* box : {cbAInterest, cbADelete, cbAEnable, cbADisable, cbAShow, cbANotify}) filter.alarmCodes << box->isChecked();
    filter.connection = edLConn->text();
    filter.type = edLType->text();
    filter.value = edLValue->text();
    filter.date = edLDate->text();
    filter.duration = edLTraja->text();
    filter.user = edLUser->text();
    return filter;
}

void TfmLock::btLRefreshClick() { queueHistoryQuery(); }

// Converts the filter on the window's thread, so a bad value is shown at once and nothing is
// queued. Otherwise it detaches dbgLog, reopens quLog on a worker, then reattaches and shows the
// grid.
bool TfmLock::queueHistoryQuery() {
    LockHistoryBinds binds;
    try {
        // bind reports a filter that does not convert by throwing OracleError.
        binds = LockHistoryQuery::bind(historyFilter(), QDate::currentDate());
    } catch (const dbaccess::OracleError& error) {
        showError(error);
        return false;
    }
    dbgLog->setDataSet(nullptr);
    steps().add(
        [this, binds] {
            quLog.close();
            LockHistoryQuery::apply(quLog, binds);
            quLog.open();
        },
        [this] {
            dbgLog->setDataSet(&quLog);
            // dbgLog is shown only here, so a hidden grid means no history open has succeeded yet;
            // print and replay both test for that.
            dbgLog->show();
        },
        [this](const dbaccess::OracleError& error) {
            dbgLog->setDataSet(&quLog);
            showError(error);
            // Like any error of the activation, it ends the steps that follow.
            steps().cancel();
        });
    return true;
}

void TfmLock::rbLSemaphorClick() { pcCB->setCurrentWidget(tabS); }

void TfmLock::rbLAlarmClick() { pcCB->setCurrentWidget(tabA); }

// With no open row, the value box still gets whatever SplitLockMessage makes of an empty message.
void TfmLock::dbgLogDblClick() {
    if (!quLog.isOpen() || quLog.isEmpty()) {
        edLValue->setText(SplitLockMessage(QString()).value);
        return;
    }
    edLValue->setText(SplitLockMessage(quLog.field(QStringLiteral("LOCKMESS")).asString()).value);
}

void TfmLock::showResults(const QString& text) {
    meTmp->setPlainText(text);
    pcList->setCurrentWidget(tabMemo);
}

// Prints from the current row to the end; Back then returns to the current-actions page.
void TfmLock::spPrintClick() {
    if (dbgLog->isHidden()) {
        ShowNotice(nizPrepare);
        return;
    }
    p_lastTab = tabList;
    pcList->setCurrentWidget(tabMemo);
    meTmp->clear();
    // The +1 below undoes the -1 here: recNo 5 gives from 4 and setRecNo(5), so printing starts at
    // the current row. A recNo of 0 or less is clamped, giving setRecNo(1).
    const int from = std::max(0, quLog.recNo() - 1);
    auto lines = std::make_shared<QStringList>(QStringList{LockMessage::printHeader()});
    // The grid is kept off quLog while the worker moves its cursor.
    dbgLog->setDataSet(nullptr);
    steps().add(
        [this, from, lines] {
            quLog.setRecNo(from + 1);
            // A closed or empty data set prints only the header.
            for (bool more = quLog.isOpen() && !quLog.isEmpty(); more; quLog.next(), more = !quLog.eof())
                *lines << LockMessage::printLine(quLog.field(QStringLiteral("LOCKDATE")).asString(),
                                                 quLog.field(QStringLiteral("LOCKMESS")).asString(),
                                                 quLog.field(QStringLiteral("LOCKRESP")).asString());
        },
        [this, lines] {
            dbgLog->setDataSet(&quLog);
            meTmp->setPlainText(lines->join(u'\n'));
        },
        [this](const dbaccess::OracleError& error) {
            dbgLog->setDataSet(&quLog);
            showError(error);
        });
}

void TfmLock::btListOpenClick() {
    if (dbgLog->isHidden()) {
        ShowNotice(nizPrepare);
        return;
    }
    // Collects every row from the first, with the date both as a date-time and as text.
    // OpenLockReplay turns these rows into the lines shown on the results page.
    auto replay = std::make_shared<OpenLockReplay>();
    dbgLog->setDataSet(nullptr);
    steps().add(
        [this, replay] {
            // The grid lists the last month newest first and older periods unsorted: the replay
            // puts the rows in the order they happened.
            std::vector<OpenLockReplay::HistoryRow> rows;
            quLog.first();
            for (bool more = quLog.isOpen() && !quLog.isEmpty(); more; quLog.next(), more = !quLog.eof()) {
                const dbaccess::Field date = quLog.field(QStringLiteral("LOCKDATE"));
                rows.push_back({date.asDateTime(), date.asString(), quLog.field(QStringLiteral("LOCKMESS")).asString()});
            }
            replay->addHistory(std::move(rows));
        },
        [this, replay] {
            dbgLog->setDataSet(&quLog);
            showResults(replay->lines().join(u'\n'));
        },
        [this](const dbaccess::OracleError& error) {
            dbgLog->setDataSet(&quLog);
            showError(error);
        });
}

// Deletes using the date from edDateDelete, and shows any error as nizWrongDate. On success or
// failure the history is queried again, with a commit queued after it.
void TfmLock::btLogDeleteClick() {
    if (!AskConfirm(QStringLiteral("POTRDI BRISANJE DATOTEKE LOGOV !"))) return;
    const QString date = edDateDelete->text();
    const auto rerun = [this] {
        queueHistoryQuery();
        // The commit follows the history query in the queue, so if that query fails and cancels
        // the queue, the commit is dropped too.
        steps().add([this] { main_.osOracle.commit(); });
    };
    steps().add([this, date] {
        quDeleteLog.setVariable(QStringLiteral("datum"), date);
        quDeleteLog.execute();
    },
                rerun,
                [this, rerun](const dbaccess::OracleError&) {
                    showMessage(nizWrongDate);
                    rerun();
                });
}

void TfmLock::btTruncateTableClick() {
    if (!AskConfirm(QStringLiteral("POTRDI BRISANJE DATOTEKE LOGOV !"))) return;
    // Truncation queues no commit, only the history query.
    steps().add([this] { quTruncateTable.execute(); }, [this] { queueHistoryQuery(); });
}

LockStatisticsInput TfmLock::statisticsInput() const {
    LockStatisticsInput input;
    input.date = edDatum->text();
    input.fromHour = edOdUra->text();
    input.fromMinute = edOdMin->text();
    input.toHour = edDoUra->text();
    input.toMinute = edDoMin->text();
    input.count = edNr->text();
    input.atLeast = rbVecje->isChecked();
    input.semaphor = cbSemaphor->isChecked();
    input.alarm = cbAlarm->isChecked();
    return input;
}

// Checks the inputs on the window's thread, then clears meTmp and collects CAS and STEVILO pairs
// on a worker. It shows LockStatistics::text of them, and Back then returns to the history page.
void TfmLock::btDetStatClick() {
    LockStatisticsBinds binds;
    try {
        binds = LockStatistics::bind(statisticsInput());
    } catch (const dbaccess::OracleError& error) {
        showError(error);
        return;
    }
    meTmp->clear();
    auto minutes = std::make_shared<QList<QPair<QString, qint64>>>();
    steps().add(
        [this, binds, minutes] {
            quDetStat.setVariable(QStringLiteral("datumOd"), binds.datumOd);
            quDetStat.setVariable(QStringLiteral("datumDo"), binds.datumDo);
            quDetStat.setVariable(QStringLiteral("stev"), binds.stev);
            quDetStat.setVariable(QStringLiteral("tip"), binds.tip);
            quDetStat.setVariable(QStringLiteral("tipAlarm"), binds.tipAlarm);
            quDetStat.setVariable(QStringLiteral("tipSem"), binds.tipSem);
            quDetStat.execute();
            // Rows are read from where execute leaves the cursor, with no call to first.
            for (; !quDetStat.eof(); quDetStat.next())
                minutes->append({quDetStat.field(QStringLiteral("CAS")).asString(), quDetStat.field(QStringLiteral("STEVILO")).asInteger()});
            quDetStat.close();
        },
        [this, minutes] {
            p_lastTab = tabHist;
            showResults(LockStatistics::text(*minutes));
        });
}

} // namespace maintenance
