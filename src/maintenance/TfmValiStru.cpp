// The structure validation window's creation, layout, table list, analysis table by table and its result.
#include "maintenance/TfmValiStru.h"

#include "access/OracleError.h"
#include "access/Query.h"
#include "maintenance/TableValidation.h"
#include "access/OracleName.h"
#include "workspace/TypedName.h"
#include "ui/EditRules.h"
#include "ui/NamedWidgets.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace maintenance {

using ui::named;

TfmValiStru::TfmValiStru(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quTables(main.osOracle), quNapake(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmValiStru"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Validacija Struktur"));
    resize(640, 520);
    buildLayout();

    tiStart = named(new QTimer(this), "tiStart");
    tiStart->setInterval(500);
    connect(tiStart, &QTimer::timeout, this, &TfmValiStru::tiStartTimer);
    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    sessionWork_->setStatusLabel(laSession);

    FormCreate();
    show();
}

TfmValiStru::~TfmValiStru() {
    // The grid lets go of the data sets before these go.
    dbgTables->setDataSet(nullptr);
}

void TfmValiStru::buildLayout() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Owner:"), this), "Label1");
    edUser = named(new QLineEdit(this), "edUser");
    ui::forceUpperCase(edUser);
    Label2 = named(new QLabel(QStringLiteral("Filter:"), this), "Label2");
    edTabFilter = named(new QLineEdit(this), "edTabFilter");
    ui::forceUpperCase(edTabFilter);
    btRefresh = named(new QPushButton(this), "btRefresh");
    btRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btRefresh->setToolTip(QStringLiteral("Refresh"));
    // Enter in the owner or filter edit presses Refresh; the other buttons are kept from taking
    // over Enter when they get focus.
    btRefresh->setDefault(true);
    btRepair = named(new QPushButton(QStringLiteral("&Repair"), this), "btRepair");
    btExit = named(new QPushButton(QStringLiteral("&Exit"), this), "btExit");
    for (QPushButton* b : {btRepair, btExit})
        b->setAutoDefault(false);
    top->addWidget(Label1);
    top->addWidget(edUser);
    top->addWidget(Label2);
    top->addWidget(edTabFilter);
    top->addWidget(btRefresh);
    laSession = named(new QLabel(this), "laSession");
    top->addWidget(laSession, 1);
    top->addStretch();
    top->addWidget(btRepair);
    top->addWidget(btExit);
    layout->addLayout(top);

    paValid = named(new QWidget(this), "paValid");
    auto* valid = new QVBoxLayout(paValid);
    valid->setContentsMargins(0, 0, 0, 0);
    dbgTables = named(new ui::TThemedDBGrid(paValid), "dbgTables");
    dbgTables->setReadOnly(true);
    dbgTables->setRowSelect(true);
    valid->addWidget(dbgTables, 1);

    paGumbi = named(new QWidget(paValid), "paGumbi");
    auto* buttons = new QVBoxLayout(paGumbi);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* analysing = new QHBoxLayout;
    Label3 = named(new QLabel(QStringLiteral("ANALYZE TABLE:"), paGumbi), "Label3");
    laAnalTable = named(new QLabel(paGumbi), "laAnalTable");
    laAnalTable->setStyleSheet(QStringLiteral("color: red"));
    cbCascade = named(new QCheckBox(QStringLiteral("Cascade"), paGumbi), "cbCascade");
    analysing->addWidget(Label3);
    analysing->addWidget(laAnalTable, 1);
    analysing->addWidget(cbCascade);
    buttons->addLayout(analysing);
    auto* commands = new QHBoxLayout;
    btAnal = named(new QPushButton(QStringLiteral("Analyze selected table"), paGumbi), "btAnal");
    btAnalAll = named(new QPushButton(QStringLiteral("Analyze all tables"), paGumbi), "btAnalAll");
    btCancel = named(new QPushButton(QStringLiteral("Cancel"), paGumbi), "btCancel");
    for (QPushButton* b : {btAnal, btAnalAll, btCancel}) {
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    commands->addStretch();
    buttons->addLayout(commands);
    meNapake = named(new QPlainTextEdit(paGumbi), "meNapake");
    meNapake->setReadOnly(true);
    meNapake->setMaximumHeight(120);
    buttons->addWidget(meNapake);
    valid->addWidget(paGumbi);
    // Stays hidden until a list of tables has been read; only listTables shows it.
    paValid->hide();
    layout->addWidget(paValid, 1);
    // Keeps the owner row at the top while the list is hidden.
    layout->addStretch(0);

    connect(btRefresh, &QPushButton::clicked, this, [this] { btRefreshClick(); });
    connect(btRepair, &QPushButton::clicked, this, &TfmValiStru::btRepairClick);
    connect(btExit, &QPushButton::clicked, this, &TfmValiStru::btExitClick);
    connect(btAnal, &QPushButton::clicked, this, &TfmValiStru::btAnalClick);
    connect(btAnalAll, &QPushButton::clicked, this, &TfmValiStru::btAnalAllClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmValiStru::btCancelClick);
}

// Runs once from the constructor, after the session queue exists, since it posts to that queue.
// pAuto starts false; whoever drives the automatic run sets it later. A failing prepare is only
// shown and posts no follow-up.
void TfmValiStru::FormCreate() {
    laAnalTable->clear();
    edUser->setText(main_.currOwner);
    pAuto = false;
    setCaptions();
    // The findings of the last validation go; the table is created where it is missing.
    sessionWork_->post(main_.osOracle, [this] { TableValidation::prepare(main_.osOracle); }, {},
                       [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
}

bool TfmValiStru::btRefreshClick() {
    // The session question comes last, so the user is asked only when the window itself is free to
    // list.
    if (!idle() || listing_ || !sessionWork_->admitClick(main_.osOracle))
        return false;
    return listTables();
}

// Returns false without posting, and then no tablesRead follows; true means tablesRead will come
// once the read ends.
bool TfmValiStru::listTables() {
    if (!idle() || listing_)
        return false;
    // The grid drops the old list and the previous findings are closed before anything is checked,
    // so even a refused read leaves the grid empty.
    dbgTables->setDataSet(nullptr);
    quNapake.close();
    // Brings the analysis buttons back after a result with invalid rows hid them.
    paGumbi->show();
    if (edUser->text().isEmpty()) {
        ui::showMessage(main_.dialogs(), QStringLiteral("Owner is empty!"), platform::MessageKind::Warning);
        return false;
    }
    // The filter is a pattern, bound as a value; the owner names the tables' schema.
    if (!workspace::acceptTypedName(main_, edUser->text(), QStringLiteral("Owner"), QStringLiteral("Lastnik")))
        return false;
    // The dictionary form goes to the query and becomes owner_; the typed text is kept only for
    // the user's message.
    const QString owner = dbaccess::dictionaryName(edUser->text());
    const QString typed = edUser->text();
    listing_ = true;
    // The worker writes the flag and the done callback reads it; both lambdas hold the same shared
    // bool.
    auto shown = std::make_shared<bool>(false);
    sessionWork_->post(
        main_.osOracle,
        [this, shown, owner, typed, filter = edTabFilter->text() + u'%'] {
            *shown = TableValidation::openTables(quTables, owner, filter, typed);
        },
        [this, shown, owner, typed] {
            if (*shown) {
                // owner_ changes only when a list is shown, so analyses always use the owner of
                // the list in the grid.
                owner_ = owner;
                dbgTables->setDataSet(&quTables);
                paValid->show();
            } else {
                messageScope([this, typed] {
                    ui::showMessage(main_.dialogs(), QStringLiteral("Owner %1 does not exist!").arg(typed),
                                    platform::MessageKind::Warning);
                });
            }
            // Both outcomes and the error path end in tablesRead, which clears listing_ and lets
            // an automatic run go on or end.
            tablesRead(*shown);
        },
        [this](const dbaccess::OracleError& error) {
            messageScope([this, error] { ui::showError(main_.dialogs(), error); });
            tablesRead(false);
        });
    return true;
}

void TfmValiStru::tablesRead(bool shown) {
    // listing_ is cleared before the signal, so a handler of listed can start another read at
    // once.
    listing_ = false;
    emit listed(shown);
    if (!autoAnalyse_)
        return;
    // The automatic flag is used up once, whatever the outcome.
    autoAnalyse_ = false;
    if (!shown) {
        // No list, no analysis: the automatic run ends with what the user was told.
        emit analysisEnded(true);
        return;
    }
    btAnalAllClick();
}

void TfmValiStru::btRepairClick() {
    main_.windowOpeners.open(QStringLiteral("fmRepairTable"));
}

void TfmValiStru::btAnalClick() {
    // Only the table list counts, not the findings grid, and it must have a current row.
    if (!idle() || listing_ || !quTables.isOpen() || quTables.isEmpty() || dbgTables->dataSet() != &quTables)
        return;
    startAnalysis({quTables.field(QStringLiteral("TABLE_NAME")).asString()});
}

void TfmValiStru::btAnalAllClick() {
    if (!idle() || listing_ || !quTables.isOpen() || dbgTables->dataSet() != &quTables)
        return;
    // A Cancel pressed earlier would otherwise end this run before its first table.
    pKonec = false;
    // The list was read whole.
    QStringList tables;
    // With no rows the queue is empty and analyseNext goes straight to the result.
    for (int row = 0; row < quTables.recordCount(); ++row)
        tables << quTables.field(row, 0).asString();
    startAnalysis(tables);
}

void TfmValiStru::btCancelClick() {
    // Only raises the flag: the ANALYZE under way runs to its end, and analyseNext checks the flag
    // before starting the next table.
    pKonec = true;
}

void TfmValiStru::btExitClick() {
    close();
}

void TfmValiStru::startAnalysis(QStringList tables) {
    // One run's findings together: the memo is emptied once, not before each table.
    meNapake->clear();
    failures_ = 0;
    invalidRows_ = 0;
    queue_ = std::move(tables);
    next_ = 0;
    // Makes idle() false, so closing is refused until resultRead; Cancel is the only analysis
    // button left enabled.
    analysing_ = true;
    for (QPushButton* b : {btRefresh, btAnal, btAnalAll})
        b->setEnabled(false);
    analyseNext();
}

void TfmValiStru::analyseNext() {
    // Ends on Cancel or after the last table; in both cases the findings are read.
    if (pKonec || next_ >= queue_.size()) {
        laAnalTable->clear();
        showResult();
        return;
    }
    const QString& table = queue_[next_];
    laAnalTable->setText(table);
    // For a run over the whole list, queue order matches row order, so the cursor follows the
    // table under way: next_ 0 goes to record 1.
    if (queue_.size() > 1 && next_ < quTables.recordCount())
        quTables.setRecNo(next_ + 1);
    sessionWork_->post(
        main_.osOracle,
        [this, owner = owner_, table, cascade = cbCascade->isChecked()] { TableValidation::analyse(main_.osOracle, owner, table, cascade); },
        [this] { tableAnalysed(std::nullopt); }, [this](const dbaccess::OracleError& error) { tableAnalysed(error); });
}

void TfmValiStru::tableAnalysed(const std::optional<dbaccess::OracleError>& error) {
    // A callback that arrives after the run has ended is dropped.
    if (!analysing_)
        return;
    // A failed analysis is a finding: the table could not be validated.
    if (error) {
        ++failures_;
        // Example: owner HR, table EMP and an error whose first line is "X" give the memo line
        // "HR.EMP: X".
        meNapake->appendPlainText(owner_ + u'.' + queue_[next_] + QStringLiteral(": ") +
                                  error->message().section(u'\n', 0, 0).trimmed());
    }
    laAnalTable->clear();
    // The memo line above still needs the old next_, so the increment comes after it.
    ++next_;
    analyseNext();
}

void TfmValiStru::showResult() {
    // The grid lets go of the rows while the worker reads the findings.
    dbgTables->setDataSet(nullptr);
    // The worker stores the count of invalid rows here and the done callback copies it into
    // invalidRows_.
    auto count = std::make_shared<int>(0);
    sessionWork_->post(
        main_.osOracle, [this, count] { *count = TableValidation::openInvalidRows(quNapake); },
        [this, count] {
            invalidRows_ = *count;
            resultRead();
        },
        [this](const dbaccess::OracleError& error) {
            // A failure to read the findings counts as a finding, so foundSomething() reports it.
            ++failures_;
            meNapake->appendPlainText(error.message().section(u'\n', 0, 0).trimmed());
            resultRead();
        });
}

void TfmValiStru::resultRead() {
    // analysing_ is cleared first so that a close() further down is not refused.
    analysing_ = false;
    pKonec = false;
    for (QPushButton* b : {btRefresh, btAnal, btAnalAll})
        b->setEnabled(true);
    // With invalid rows the grid shows them and the analysis panel is hidden; otherwise the
    // findings are closed and the table list comes back.
    if (invalidRows_ > 0) {
        dbgTables->setDataSet(&quNapake);
        paGumbi->hide();
    } else {
        quNapake.close();
        dbgTables->setDataSet(&quTables);
    }
    const bool found = foundSomething();
    // The signal goes out before any closing or message.
    emit analysisEnded(found);
    // Invalid rows on screen are the answer, so no end message follows.
    if (found && invalidRows_ > 0)
        return;
    if (pAuto) {
        // Nothing found: the automatic run has nothing to show. Failures stay on screen.
        if (!found)
            close();
        return;
    }
    // Example: two failed tables and no invalid rows in an interactive run give the table list,
    // two memo lines and this end message.
    ui::showMessage(main_.dialogs(), nizKonec);
}

void TfmValiStru::tiStartTimer() {
    // Stopping first makes the automatic run start only once.
    tiStart->stop();
    // Set before listing so that tablesRead goes on to analyse every table.
    autoAnalyse_ = true;
    if (!listTables()) {
        autoAnalyse_ = false;
        // No list, no analysis: the automatic run ends with what the user was told.
        emit analysisEnded(true);
    }
}

bool TfmValiStru::refuseWhileAnalysing() {
    // Only an analysis blocks closing; a list being read does not.
    if (idle())
        return false;
    ui::refuseWhileBusy(main_, QStringLiteral("The tables are still being analysed. Press Cancel and wait for the current table."),
                        QStringLiteral("Analiza tabel še teče. Pritisni Prekini in počakaj na trenutno tabelo."));
    return true;
}

void TfmValiStru::closeEvent(QCloseEvent* e) {
    // Covers the title bar's close button and btExitClick; a refused close keeps the window open.
    if (refuseWhileAnalysing()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Escape reaches reject, not closeEvent, so it needs its own refusal.
void TfmValiStru::reject() {
    if (refuseWhileAnalysing())
        return;
    QDialog::reject();
}

} // namespace maintenance
