// The lock window's activation and its current-actions page: Prepare, the lock and alarm lists,
// their counts, and erasing a connection's locks.
#include "maintenance/TfmLock.h"

#include "maintenance/LockCounts.h"
#include "maintenance/LockQueries.h"
#include "platform/DateTimeFormat.h"
#include "platform/DialogTypes.h"
#include "ui/DataSetLineEdit.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace maintenance {

namespace {

// Columns of the lock list, each pairing a quList field with its heading.
QList<ui::GridColumn> lockColumns() {
    return {{QStringLiteral("CONN_SEM"), QStringLiteral("Connection"), 80}, {QStringLiteral("USER_SEM"), QStringLiteral("User"), 100},
            {QStringLiteral("SEJA_SEM"), QStringLiteral("Oracle SID"), 80}, {QStringLiteral("DATUMSEM"), QStringLiteral("Lock Date"), 130},
            {QStringLiteral("TIP__SEM"), QStringLiteral("Lock Type"), 120}, {QStringLiteral("VRED_SEM"), QStringLiteral("Lock Data"), 200},
            {QStringLiteral("UUSERSEM"), QStringLiteral("Unlock User"), 100}, {QStringLiteral("UDATUSEM"), QStringLiteral("Unlock Date"), 130}};
}

// The alarm list has fields of its own; they take the places of the lock list's.
QList<ui::GridColumn> alarmColumns() {
    return {{QStringLiteral("CONN"), QStringLiteral("Connection"), 80}, {QStringLiteral("TIP__ALM"), QStringLiteral("Lock Type"), 120},
            {QStringLiteral("VRED_ALM"), QStringLiteral("Lock Data"), 200}};
}

} // namespace

// Runs the base activation, puts today's date in the history and delete boxes, and queues Prepare
// and the history query. Only when the history filter binds does it go on to the statistics date,
// the quTmp probe and pcListChange.
void TfmLock::FormActivate() {
    ServerJobWindow::FormActivate();
    const platform::DateTimeFormat dates;
    const QString today = dates.formatDate(QDate::currentDate());
    edLDate->setText(today);
    edDateDelete->setText(today);
    // Prepare is queued before the probe, so it sees p_semaphorNew as the previous activation left
    // it, which is false on the first activation.
    btRefreshClick();
    if (!queueHistoryQuery()) return;
    // Because this is queued with then, it runs only after the steps already queued. A failed
    // history open, which cancels the queue, therefore also skips the probe.
    steps().then([this, today] {
        edDatum->setText(today);
        steps().add([this] { quTmp.execute(); quTmp.close(); },
                    [this] {
                        p_semaphorNew = true;
                        btRefresh->hide();
                    },
                    [this](const dbaccess::OracleError&) {
                        // A probe error is not shown; it only selects the older scheme and brings
                        // Prepare back.
                        p_semaphorNew = false;
                        btRefresh->show();
                    });
        steps().then([this] { pcListChange(); });
    });
}

// Shows a Yes/No confirmation and returns true only when Yes is chosen. The second dialog argument
// says whether the language is SLO.
bool TfmLock::AskConfirm(const QString& text) {
    platform::MessageRequest request;
    request.text = text;
    request.kind = platform::MessageKind::Confirmation;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    return dialog(request, main_.currLanguage == QLatin1String("SLO")) == platform::DialogResult::Yes;
}

void TfmLock::ShowNotice(const QString& text) {
    platform::MessageRequest request;
    request.text = text;
    request.kind = platform::MessageKind::Information;
    request.buttons = platform::DialogButton::Yes;
    dialog(request, main_.currLanguage == QLatin1String("SLO"));
}

// Re-reads the job row first and decides in a then step, so the decision uses the state left by
// that reload.
void TfmLock::btRefreshClick() {
    ReloadJobRow();
    steps().then([this] {
        // In the older scheme a failed job only shows nizJobFailure; otherwise the prepare
        // statement runs when dbeWhat has text. The quStevilo count runs either way.
        if (!p_semaphorNew) {
            if (p_jobFailure) {
                laJobFailure->setText(nizJobFailure);
            } else if (!dbeWhat->text().isEmpty()) {
                // Captured by reference: both statements are members of the window, so they
                // outlive the step.
                dbaccess::Query& prepare = rbSemaphor->isChecked() ? quPrepSem : quPrepAlm;
                steps().add([&prepare] { prepare.execute(); });
            }
            // Shared so the worker can fill it and the later window-thread step can read it.
            auto reading = std::make_shared<qint64>(0);
            steps().add(
                [this, reading] { *reading = settledCount(quStevilo); },
                [this, reading] { laVseh->setText(QString::number(*reading)); });
        }
        RefreshSemAlm();
    });
}

void TfmLock::showLockList(bool attach) {
    const bool alarms = p_semaphorNew && rbAlarm->isChecked();
    dbgList->setDataSet(nullptr);
    dbgList->setColumns(alarms ? alarmColumns() : lockColumns());
    if (attach) dbgList->setDataSet(alarms ? &quOrvi_alm : &quList);
}

void TfmLock::RefreshSemAlm() {
    // toInt gives 0 for empty or non-numeric text, so an empty box binds connection 0, or ALARM0
    // for alarms. Typing 12 binds 12, or ALARM12.
    const int conn = edConn->text().toInt();
    const bool alarms = p_semaphorNew && rbAlarm->isChecked();
    // The appended % turns each box into a prefix, and an empty box binds just %.
    const QString tip = edTip->text() + u'%';
    const QString vred = edContent->text() + u'%';
    const QString upor = edUpor->text() + u'%';
    // The grid is detached before the worker reopens the list, and reattached both on success and
    // on error.
    showLockList(false);
    steps().add(
        [this, conn, alarms, tip, vred, upor] {
            dbaccess::DataSet& list = alarms ? quOrvi_alm : quList;
            list.close();
            if (alarms) {
                list.setVariable(QStringLiteral("conn"), QStringLiteral("ALARM") + QString::number(conn));
            } else {
                list.setVariable(QStringLiteral("conn"), conn);
                list.setVariable(QStringLiteral("upor"), upor);
            }
            list.setVariable(QStringLiteral("tip"), tip);
            list.setVariable(QStringLiteral("vred"), vred);
            list.open();
        },
        [this] { showLockList(true); },
        [this](const dbaccess::OracleError& error) {
            showLockList(true);
            showError(error);
        });
}

// Fills meTmp with per-connection counts from the current choice's prepare statement, then reopens
// the list. In the new scheme it also shows the total of quStevAlm or quStevSem.
void TfmLock::btListClick() {
    meTmp->clear();
    // Here rbAlarm decides even when p_semaphorNew is false, unlike in RefreshSemAlm.
    const bool alarms = rbAlarm->isChecked();
    quConnStevilo.setSqlText(lockqueries::connStevilo(p_semaphorNew, alarms));
    auto lines = std::make_shared<QStringList>();
    steps().add(
        [this, alarms, lines] { *lines = connectionCounts(alarms ? quPrepAlm : quPrepSem, quConnStevilo); },
        [this, lines] { meTmp->setPlainText(lines->join(u'\n')); });
    RefreshSemAlm();
    if (!p_semaphorNew) return;
    auto count = std::make_shared<qint64>(0);
    const bool alarmList = alarms;
    steps().add([this, count, alarmList] { *count = countOf(alarmList ? quStevAlm : quStevSem); },
                [this, count] { laVseh->setText(QString::number(*count)); });
}

// Takes the connection from whichever data set the grid shows, so the choice follows the list in
// view.
void TfmLock::btCloseConnClick() {
    // The connection of the chosen lock, or of the chosen alarm in the alarm list.
    QString conn;
    if (dbgList->dataSet() == &quList && quList.isOpen() && !quList.isEmpty())
        conn = quList.field(QStringLiteral("CONN_SEM")).asString();
    else if (dbgList->dataSet() == &quOrvi_alm && quOrvi_alm.isOpen() && !quOrvi_alm.isEmpty())
        conn = quOrvi_alm.field(QStringLiteral("CONN")).asString();
    if (conn.trimmed().isEmpty()) {
        // Erasing "no connection" would report a success that erased nothing.
        showError(dbaccess::OracleError(0, main_.currLanguage == QStringLiteral("SLO")
                                               ? QStringLiteral("Izberi povezavo, ki jo želiš izbrisati.")
                                               : QStringLiteral("Choose the connection to erase.")));
        return;
    }
    // The confirmation text is Slovenian in every language.
    if (!AskConfirm(QStringLiteral("POTRDI BRISANJE POVEZAVE ") + conn + QStringLiteral(" !"))) return;
    auto answer = std::make_shared<QString>();
    steps().add(
        [this, conn, answer] {
            quCloseConn.setVariable(QStringLiteral("conn"), conn);
            quCloseConn.setVariable(QStringLiteral("RETVRED"), QString());
            quCloseConn.execute();
            *answer = quCloseConn.getVariable(QStringLiteral("RETVRED")).toString();
        },
        [this, answer] {
            // Any answer other than exactly OK, including an empty one, is reported with the
            // answer appended, and nothing is refreshed.
            if (*answer != QLatin1String("OK")) {
                showError(dbaccess::OracleError(0, QStringLiteral("Brisanje zaklepanja ni uspešno: %1").arg(*answer)));
                return;
            }
            // Prepare and List both run again, so the counts and lists drop the erased connection.
            btRefreshClick();
            btListClick();
        });
}

void TfmLock::rbSemaphorClick() {
    edUpor->show();
    laUpor->show();
}

void TfmLock::rbAlarmClick() {
    edUpor->hide();
    laUpor->hide();
}

void TfmLock::btCheckResultsClick() { pcList->setCurrentWidget(tabMemo); }

// Does nothing until printing or statistics has set p_lastTab.
void TfmLock::btNazajClick() {
    if (p_lastTab) pcList->setCurrentWidget(p_lastTab);
}

// On the parameters page pcListChange runs first, so that page is read again along with the job
// row.
void TfmLock::btJobRefreshClick() {
    if (pcList->currentWidget() == tabParam) pcListChange();
    ReloadJobRow();
}

} // namespace maintenance
