// The table repair window's creation, layout, the runner's work and closing.
#include "maintenance/TfmRepairTable.h"

#include "access/OracleError.h"
#include "maintenance/IntegrityQueries.h"
#include "ui/EditRules.h"
#include "ui/NamedWidgets.h"
#include "workspace/Workspace.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace maintenance {

using ui::named;

// Every statement member is built on the workspace's osOracle session, which is also the session
// runWork hands to the runner, so all work from this window runs on that one session.
TfmRepairTable::TfmRepairTable(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quPK(main.osOracle), quPKKljuc(main.osOracle), quFixCorrupted(main.osOracle),
      quFindErrorRepair(main.osOracle), quIndexError(main.osOracle), quFreelists(main.osOracle),
      quSkipCorruptBlocks(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmRepairTable"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Repair table"));
    resize(620, 420);
    // The widgets have to exist before FormCreate runs, because FormCreate and setCaptions write
    // to them and every widget pointer starts as nullptr.
    buildLayout();

    // Both runner signals lead to workEnded with the run's id: success passes an empty Outcome and
    // failure passes the Oracle error, so each handler only has to test whether an error is
    // present.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { workEnded(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { workEnded(run, error); });

    // FormCreate runs last because it needs the finished layout and the workspace reference.
    FormCreate();
}

TfmRepairTable::~TfmRepairTable() = default;

// The window is built in three bands: the owner and table row with its buttons, a grid of result
// labels, and the tab widget. The tab widget gets stretch factor 1, so it takes any extra height.
void TfmRepairTable::buildLayout() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Owner:"), this), "Label1");
    edUser = named(new QLineEdit(this), "edUser");
    ui::forceUpperCase(edUser);
    Label2 = named(new QLabel(QStringLiteral("Table:"), this), "Label2");
    edTabela = named(new QLineEdit(this), "edTabela");
    ui::forceUpperCase(edTabela);
    btOsvezi = named(new QPushButton(QStringLiteral("Retry"), this), "btOsvezi");
    btOsvezi->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btOsvezi->setToolTip(QStringLiteral("Refresh"));
    // As the dialog's default button, Retry is pressed when Enter is hit in the owner or table
    // field. Every other button turns autoDefault off so that taking focus does not move Enter
    // away from Retry.
    btOsvezi->setDefault(true);
    btKonec = named(new QPushButton(QStringLiteral("End"), this), "btKonec");
    btKonec->setAutoDefault(false);
    top->addWidget(Label1);
    top->addWidget(edUser);
    top->addWidget(Label2);
    top->addWidget(edTabela);
    top->addWidget(btOsvezi);
    top->addStretch();
    top->addWidget(btKonec);
    layout->addLayout(top);

    auto* info = new QGridLayout;
    laTrenutna = named(new QLabel(this), "laTrenutna");
    laPK = named(new QLabel(this), "laPK");
    laPKKljuc = named(new QLabel(this), "laPKKljuc");
    laZapisi = named(new QLabel(this), "laZapisi");
    laNapaka = named(new QLabel(this), "laNapaka");
    laStatus = named(new QLabel(this), "laStatus");
    // laStatus and laNapaka start red. btFindErrorClick later switches laNapaka between green and
    // red depending on its result.
    laStatus->setStyleSheet(QStringLiteral("color: red"));
    laNapaka->setStyleSheet(QStringLiteral("color: red"));
    info->addWidget(laTrenutna, 0, 0);
    info->addWidget(laPK, 0, 1);
    info->addWidget(laPKKljuc, 0, 2);
    info->addWidget(laZapisi, 1, 0);
    // laNapaka spans columns 1 and 2, and laStatus spans all three. The stretch on column 2 gives
    // spare width to laPKKljuc, which shows the list of key columns.
    info->addWidget(laNapaka, 1, 1, 1, 2);
    info->addWidget(laStatus, 2, 0, 1, 3);
    info->setColumnStretch(2, 1);
    layout->addLayout(info);

    pcRepair = named(new QTabWidget(this), "pcRepair");
    // The untitled empty page is what the tab widget shows while no table has been found.
    // showMethodTabs swaps it for the two method pages.
    TabPrazno = named(new QWidget(pcRepair), "TabPrazno");
    pcRepair->addTab(TabPrazno, QString());
    pcRepair->addTab(buildDbmsPage(), QStringLiteral("DBMS_REPAIR method"));
    pcRepair->addTab(buildCopyPage(), QStringLiteral("COPY method"));
    layout->addWidget(pcRepair, 1);

    connect(btOsvezi, &QPushButton::clicked, this, &TfmRepairTable::btOsveziClick);
    connect(btKonec, &QPushButton::clicked, this, &TfmRepairTable::btKonecClick);
}

// This method assigns tabDBMS before returning it. showMethodTabs and setCaptions later locate the
// page with indexOf, so it only works once buildLayout has added it to pcRepair.
QWidget* TfmRepairTable::buildDbmsPage() {
    tabDBMS = named(new QWidget(pcRepair), "tabDBMS");
    auto* page = new QGridLayout(tabDBMS);
    Label3 = named(new QLabel(QStringLiteral("Repaired records : "), tabDBMS), "Label3");
    laPoprZap = named(new QLabel(tabDBMS), "laPoprZap");
    laPoprIndex = named(new QLabel(tabDBMS), "laPoprIndex");
    laPoprIndex->setStyleSheet(QStringLiteral("color: red"));
    btFix = named(new QPushButton(QStringLiteral("&FIX_CORRUPT_BLOCKS"), tabDBMS), "btFix");
    btFIndErrorRepair = named(new QPushButton(QStringLiteral("&Find Error"), tabDBMS), "btFIndErrorRepair");
    for (QPushButton* b : {btFix, btFIndErrorRepair})
        b->setAutoDefault(false);
    page->addWidget(Label3, 0, 0);
    page->addWidget(laPoprZap, 0, 1);
    page->addWidget(laPoprIndex, 1, 0, 1, 2);
    page->addWidget(btFIndErrorRepair, 2, 0);
    page->addWidget(btFix, 2, 1);
    // The stretch on row 3 pushes the controls to the top of the page, and the stretch on column 2
    // keeps the two used columns narrow.
    page->setRowStretch(3, 1);
    page->setColumnStretch(2, 1);
    connect(btFix, &QPushButton::clicked, this, &TfmRepairTable::btFixClick);
    connect(btFIndErrorRepair, &QPushButton::clicked, this, &TfmRepairTable::btFIndErrorRepairClick);
    return tabDBMS;
}

QWidget* TfmRepairTable::buildCopyPage() {
    tabRocno = named(new QWidget(pcRepair), "tabRocno");
    auto* page = new QGridLayout(tabRocno);
    Label4 = named(new QLabel(QStringLiteral("New table: "), tabRocno), "Label4");
    edNewTable = named(new QLineEdit(tabRocno), "edNewTable");
    ui::forceUpperCase(edNewTable);
    btCreateNew = named(new QPushButton(QStringLiteral("Create New Table"), tabRocno), "btCreateNew");
    // Create New Table stays disabled until btFindErrorClick reports an unreadable row. Every
    // Retry disables it again.
    btCreateNew->setEnabled(false);
    laUseIndex = named(new QLabel(QStringLiteral("Use Index:"), tabRocno), "laUseIndex");
    edUseIndex = named(new QLineEdit(tabRocno), "edUseIndex");
    ui::forceUpperCase(edUseIndex);
    edIndexFields = named(new QLineEdit(tabRocno), "edIndexFields");
    ui::forceUpperCase(edIndexFields);
    btAddRec = named(new QPushButton(QStringLiteral("Add  Records"), tabRocno), "btAddRec");
    Label5 = named(new QLabel(QStringLiteral("Rownum< :"), tabRocno), "Label5");
    edRownum = named(new QLineEdit(tabRocno), "edRownum");
    btFindError = named(new QPushButton(QStringLiteral("&Find Error"), tabRocno), "btFindError");
    for (QPushButton* b : {btCreateNew, btAddRec, btFindError}) {
        b->setAutoDefault(false);
        // Each button's minimum width is fixed from its size hint at this point, that is, from its
        // English text.
        b->setMinimumWidth(b->sizeHint().width());
    }
    page->addWidget(Label5, 0, 0);
    page->addWidget(edRownum, 0, 1);
    page->addWidget(btFindError, 0, 2);
    page->addWidget(Label4, 1, 0);
    page->addWidget(edNewTable, 1, 1);
    page->addWidget(btCreateNew, 1, 2);
    page->addWidget(laUseIndex, 2, 0);
    page->addWidget(edUseIndex, 2, 1);
    page->addWidget(edIndexFields, 3, 1);
    page->addWidget(btAddRec, 3, 2);
    page->setRowStretch(4, 1);
    connect(btFindError, &QPushButton::clicked, this, &TfmRepairTable::btFindErrorClick);
    connect(btCreateNew, &QPushButton::clicked, this, &TfmRepairTable::btCreateNewClick);
    connect(btAddRec, &QPushButton::clicked, this, &TfmRepairTable::btAddRecClick);
    return tabRocno;
}

// The pages are shown in one of two ways: the empty page alone, or the DBMS and COPY pages
// together. When the method pages appear while the empty page is current, the DBMS page is
// selected. If the COPY page was already current, it stays current.
void TfmRepairTable::showMethodTabs(bool shown) {
    pcRepair->setTabVisible(pcRepair->indexOf(TabPrazno), !shown);
    pcRepair->setTabVisible(pcRepair->indexOf(tabDBMS), shown);
    pcRepair->setTabVisible(pcRepair->indexOf(tabRocno), shown);
    if (!shown)
        pcRepair->setCurrentWidget(TabPrazno);
    else if (pcRepair->currentWidget() == TabPrazno)
        pcRepair->setCurrentWidget(tabDBMS);
}

// The owner field is prefilled from the workspace's current owner. The status flags and all result
// labels are reset, so a fresh window shows no earlier results.
void TfmRepairTable::FormCreate() {
    setCaptions();
    p_tabelaOK = true;
    p_pkOK = true;
    edUser->setText(main_.currOwner);
    for (QLabel* label : {laTrenutna, laPK, laPKKljuc, laZapisi, laNapaka, laStatus, laPoprZap, laPoprIndex})
        label->clear();
    // The retry button shows its icon and hint only.
    btOsvezi->setText(QString());
    // The connected user name is compared in upper case, so "sys" also matches. For that user an
    // OracleError from the admin-tables statement is swallowed and the window still opens. For any
    // other user only the DBMS Find Error button is disabled, and FIX_CORRUPT_BLOCKS stays
    // enabled.
    if (main_.connUser.toUpper() == QStringLiteral("SYS")) {
        // Tables that exist already are as good as new ones.
        try {
            dbaccess::Query admin(main_.osOracle);
            admin.setSqlText(queries::adminTables());
            admin.execute();
        } catch (const dbaccess::OracleError&) {
        }
    } else {
        btFIndErrorRepair->setEnabled(false);
    }
    // The method pages stay hidden until a Retry confirms that the table exists.
    showMethodTabs(false);
}

// The error flag selects only the message kind, Error or Information. The box itself is shown
// through the workspace's dialogs.
void TfmRepairTable::message(const QString& text, bool error) {
    main_.dialogs().messageBox(platform::message(text, error ? platform::MessageKind::Error : platform::MessageKind::Information));
}

// then_ is replaced outright, so any callback still waiting from an earlier run is dropped.
// workRun_ keeps the id the runner returns, and workEnded uses it to match the signal to this run.
void TfmRepairTable::runWork(std::function<void()> work, std::function<void(const Outcome&)> then) {
    then_ = std::move(then);
    workRun_ = runner_.run(main_.osOracle, std::move(work));
}

// Signals from an earlier run id, or arriving when nothing is waiting, are ignored. then_ is moved
// out and cleared before it is called because a callback may start a follow-up run; the copy does
// this with deleteCopiedRows. If then_ were cleared after the call, the new callback would be
// wiped. workDone is emitted only when no follow-up run is active afterwards.
void TfmRepairTable::workEnded(quint64 run, const Outcome& outcome) {
    if (run != workRun_ || !then_)
        return;
    auto then = std::move(then_);
    then_ = nullptr;
    then(outcome);
    if (idle())
        emit workDone();
}

// close() goes through closeEvent, so End is refused while work is still running.
void TfmRepairTable::btKonecClick() {
    close();
}

// When work is running, this tells the user in English or Slovenian and returns true. The callers
// then stop closing the window.
bool TfmRepairTable::refuseWhileWorking() {
    if (idle())
        return false;
    ui::refuseWhileBusy(main_, QStringLiteral("The table is still being worked on. Wait until the work ends."),
                        QStringLiteral("Delo na tabeli še teče. Počakaj, da se konča."));
    return true;
}

// Ignoring the event keeps the window open while the runner is busy.
void TfmRepairTable::closeEvent(QCloseEvent* e) {
    if (refuseWhileWorking()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// Escape reaches reject rather than closeEvent, so the same guard is needed here too.
void TfmRepairTable::reject() {
    if (refuseWhileWorking())
        return;
    QDialog::reject();
}

} // namespace maintenance
