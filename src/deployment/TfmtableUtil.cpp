// The "Tables-Utilities" window: row counts of an owner's tables, their last DDL times and the total of the application's schemas.
#include "deployment/TfmtableUtil.h"

#include "access/OracleError.h"
#include "deployment/WindowParts.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace deployment {

using parts::forceUpperCase;
using parts::named;

TfmtableUtil::TfmtableUtil(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), counts(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmtableUtil"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    resize(620, 520);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    laOwner = named(new QLabel(QStringLiteral("Owner: "), this), "laOwner");
    edOwner = named(new QLineEdit(this), "edOwner");
    forceUpperCase(edOwner);
    laTable = named(new QLabel(QStringLiteral("Table:"), this), "laTable");
    edTable = named(new QLineEdit(this), "edTable");
    forceUpperCase(edTable);
    // Refresh shows only an icon and is the default button, so Enter in the owner, table or record
    // edits starts a refresh.
    btRefresh = named(new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString(), this), "btRefresh");
    btRefresh->setDefault(true);
    btExit = named(new QPushButton(QStringLiteral("Exit"), this), "btExit");
    btExit->setAutoDefault(false);
    for (QWidget* w : std::initializer_list<QWidget*>{laOwner, edOwner, laTable, edTable, btRefresh})
        top->addWidget(w);
    top->addStretch();
    top->addWidget(btExit);
    layout->addLayout(top);

    pcTabUtil = named(new QTabWidget(this), "pcTabUtil");
    tabReccounts = named(new QWidget(pcTabUtil), "tabReccounts");
    auto* recc = new QVBoxLayout(tabReccounts);
    auto* reccTop = new QHBoxLayout;
    laRecc = named(new QLabel(QStringLiteral("Records >= :"), tabReccounts), "laRecc");
    // The minimum starts at "0"; btRefreshClick validates it with TableCounts::minimum each time.
    edRecc = named(new QLineEdit(QStringLiteral("0"), tabReccounts), "edRecc");
    edRecc->setMaximumWidth(120);
    btVseh = named(new QPushButton(QStringLiteral("Vseh vrstic"), tabReccounts), "btVseh");
    btVseh->setAutoDefault(false);
    reccTop->addWidget(laRecc);
    reccTop->addWidget(edRecc);
    reccTop->addStretch();
    reccTop->addWidget(btVseh);
    recc->addLayout(reccTop);
    meReccounts = named(new QPlainTextEdit(tabReccounts), "meReccounts");
    meReccounts->setReadOnly(true);
    meReccounts->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font keeps the appended lines in columns; the last-updates memo takes the same
    // font.
    meReccounts->setFont(QFont(QStringLiteral("Monospace")));
    recc->addWidget(meReccounts, 1);
    pcTabUtil->addTab(tabReccounts, QStringLiteral("Reccounts"));
    tabLastUpdates = named(new QWidget(pcTabUtil), "tabLastUpdates");
    auto* last = new QVBoxLayout(tabLastUpdates);
    meLastUpdates = named(new QPlainTextEdit(tabLastUpdates), "meLastUpdates");
    meLastUpdates->setReadOnly(true);
    meLastUpdates->setLineWrapMode(QPlainTextEdit::NoWrap);
    meLastUpdates->setFont(meReccounts->font());
    last->addWidget(meLastUpdates);
    pcTabUtil->addTab(tabLastUpdates, QStringLiteral("Last Updates"));
    layout->addWidget(pcTabUtil, 1);

    connect(btRefresh, &QPushButton::clicked, this, &TfmtableUtil::btRefreshClick);
    connect(btVseh, &QPushButton::clicked, this, &TfmtableUtil::btVsehClick);
    connect(btExit, &QPushButton::clicked, this, &TfmtableUtil::btExitClick);
    // Both outcomes arrive at finished with the run's number, and the error is left empty on
    // success.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { finished(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { finished(run, error); });

    FormCreate();
}

TfmtableUtil::~TfmtableUtil() = default;

void TfmtableUtil::FormCreate() {
    edOwner->setText(main_.currOwner);
    setCaptions();
}

void TfmtableUtil::setCaptions() {
    // Slovenian texts are chosen only when the workspace language is exactly "SLO"; otherwise
    // English is used. The two error texts used later by refreshes are set here as well.
    const bool slo = main_.currLanguage == QStringLiteral("SLO");
    errNumber = slo ? QStringLiteral("Številka je napačna") : QStringLiteral("Number is incorrect");
    errQuote = slo ? QStringLiteral("Ime z dvojnim narekovajem: tabele ni mogoče prešteti")
                   : QStringLiteral("Name with a double quote: the table cannot be counted");
    setWindowTitle(slo ? QStringLiteral("Tabele- pomožni programi") : QStringLiteral("Tables-Utilities"));
    pcTabUtil->setTabText(0, slo ? QStringLiteral("Št.Zapisov") : QStringLiteral("Reccounts"));
    pcTabUtil->setTabText(1, slo ? QStringLiteral("Zadnja ažuriranja") : QStringLiteral("Last Updates"));
    laOwner->setText(slo ? QStringLiteral("Lastnik:") : QStringLiteral("Owner: "));
    laTable->setText(slo ? QStringLiteral("Tabela:") : QStringLiteral("Table:"));
    laRecc->setText(slo ? QStringLiteral("Zapisov >:") : QStringLiteral("Records >= :"));
    btExit->setText(slo ? QStringLiteral("Konec") : QStringLiteral("Exit"));
}

void TfmtableUtil::btRefreshClick() {
    if (!idle())
        return;
    // The owner and prefix are stored upper-cased in members, because the worker lambdas read them
    // from there rather than from the edits.
    owner_ = edOwner->text().toUpper();
    prefix_ = edTable->text().toUpper();
    // The visible tab decides what runs: on Last Updates a single statement, otherwise the table
    // list followed by one count per table.
    if (pcTabUtil->currentWidget() == tabLastUpdates) {
        meLastUpdates->clear();
        start(Step::LastUpdates, [this] { lines_ = counts.lastUpdates(owner_, prefix_); });
        return;
    }
    // The minimum is checked before the memo is cleared, so a bad number keeps the earlier counts
    // visible and returns focus to the edit.
    const auto minimum = TableCounts::minimum(edRecc->text());
    if (!minimum) {
        ui::showError(main_.dialogs(), errNumber);
        edRecc->setFocus();
        return;
    }
    minimum_ = *minimum;
    meReccounts->clear();
    start(Step::Tables, [this] { tables_ = counts.tables(owner_, prefix_); });
}

void TfmtableUtil::btVsehClick() {
    if (!idle())
        return;
    // The total's lines are appended under whatever the counts memo already holds, without
    // clearing it.
    start(Step::Total, [this] { total_ = counts.total(); });
}

void TfmtableUtil::btExitClick() {
    close();
}

void TfmtableUtil::start(Step step, std::function<void()> work) {
    // Commands are disabled for the whole run, and the stored run number lets finished ignore
    // results from any other run.
    step_ = step;
    setCommandsEnabled(false);
    run_ = runner_.run(main_.osOracle, std::move(work));
}

void TfmtableUtil::finished(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    // A result whose number is not the latest run's is dropped.
    if (run != run_)
        return;
    if (hideWhenIdle_) {
        // The window was closed meanwhile: what the run gave is of no interest any more.
        endRun();
        return;
    }
    switch (step_) {
    case Step::Tables:
        if (error) {
            ui::showError(main_.dialogs(), error->message());
            endRun();
            return;
        }
        // Counting starts at the first table; an empty list ends the run at once through
        // countNext.
        next_ = 0;
        countNext();
        return;
    case Step::Count: {
        // next_ is in range here because countNext starts a count only while next_ is below the
        // table count.
        const QString& table = tables_[next_];
        // When the count failed, an error line is written; when the count gave no number, the
        // quoting message is written; a count below the minimum writes nothing. With a minimum of
        // 10, a count of 7 is skipped and 10 is listed.
        if (error)
            meReccounts->appendPlainText(TableCounts::errorLine(table, error->message()));
        else if (!counted_)
            meReccounts->appendPlainText(TableCounts::errorLine(table, errQuote));
        else if (*counted_ >= minimum_)
            meReccounts->appendPlainText(TableCounts::countLine(table, *counted_));
        // The next table is taken whatever happened to this one, so one failing table does not
        // stop the rest.
        ++next_;
        countNext();
        return;
    }
    case Step::LastUpdates:
        if (error)
            ui::showError(main_.dialogs(), error->message());
        else
            meLastUpdates->setPlainText(lines_.join(u'\n'));
        endRun();
        return;
    case Step::Total:
        if (error)
            ui::showError(main_.dialogs(), error->message());
        else
            for (const QString& line : TableCounts::totalLines(total_))
                meReccounts->appendPlainText(line);
        endRun();
        return;
    case Step::None:
        return;
    }
}

void TfmtableUtil::countNext() {
    // Past the last table the run ends and the commands come back.
    if (next_ >= tables_.size()) {
        endRun();
        return;
    }
    step_ = Step::Count;
    // The previous table's count is cleared, so it cannot be reported for this table if this run
    // sets nothing.
    counted_.reset();
    // The table name is copied into the task, while the owner is read from owner_ on the worker.
    run_ = runner_.run(main_.osOracle, [this, table = tables_[next_]] { counted_ = counts.count(owner_, table); });
}

void TfmtableUtil::endRun() {
    // Every way a run ends passes through here, so commands are always enabled again and runEnded
    // is always emitted.
    step_ = Step::None;
    setCommandsEnabled(true);
    if (hideWhenIdle_) {
        hideWhenIdle_ = false;
        hide();
    }
    emit runEnded();
}

void TfmtableUtil::setCommandsEnabled(bool enabled) {
    // Exit and the tabs stay usable during a run, so the window can still be closed or switched.
    for (QWidget* w : std::initializer_list<QWidget*>{edOwner, edTable, btRefresh, edRecc, btVseh})
        w->setEnabled(enabled);
}

void TfmtableUtil::stopAndHide() {
    // The table under way is broken off, and the window goes once the run has stopped.
    hideWhenIdle_ = true;
    runner_.cancel();
}

void TfmtableUtil::closeEvent(QCloseEvent* e) {
    // During a run the close is refused and becomes a stop followed by a hide once the run ends.
    if (!idle()) {
        e->ignore();
        stopAndHide();
        return;
    }
    QDialog::closeEvent(e);
}

void TfmtableUtil::reject() {
    // Esc asks for the same as the close button.
    if (!idle()) {
        stopAndHide();
        return;
    }
    QDialog::reject();
}

} // namespace deployment
