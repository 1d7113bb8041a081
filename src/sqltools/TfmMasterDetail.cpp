// The master-detail browser: up to three linked queries, each detail following the current row of the level above through its primary key.
#include "sqltools/TfmMasterDetail.h"

#include "platform/Dialogs.h"
#include "platform/WindowsPath.h"
#include "sqltools/DictionaryRead.h"
#include "sqltools/MasterDetailQueries.h"
#include "sqltools/MasterVariableScanner.h"
#include "sqltools/SelectListEditor.h"
#include "ui/CommitButtons.h"
#include "ui/SessionQueue.h"
#include "ui/TThemedDBGrid.h"
#include "ui/NamedWidgets.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace sqltools {

namespace {

QToolButton* textButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = ui::named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(text.trimmed());
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

bool isLive(const QString& query) {
    return query.toUpper().contains(QStringLiteral("ROWID"));
}

} // namespace

TfmMasterDetail::TfmMasterDetail(workspace::Workspace& main, QWidget* parent)
    : QWidget(parent), quD1(main.osOracle), quD2(main.osOracle), quD3(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmMasterDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    buildToolBar();
    pcGlavni = ui::named(new QStackedWidget(this), "pcGlavni");
    buildGridPage();
    buildDesignerPage();
    TabNull = ui::named(new QWidget(pcGlavni), "TabNull");
    pcGlavni->addWidget(TabNull);
    tabHelp = ui::named(new QWidget(pcGlavni), "tabHelp");
    meHelp = ui::named(new QPlainTextEdit(tabHelp), "meHelp");
    meHelp->setReadOnly(true);
    (new QVBoxLayout(tabHelp))->addWidget(meHelp);
    pcGlavni->addWidget(tabHelp);
    layout->addWidget(pcGlavni, 1);
    buildBottomPanel();
    layout->addWidget(paBott);

    for (dbaccess::DataSet* dataSet : {&quD1, &quD2, &quD3})
        dataSet->setLockingMode(dbaccess::LockingMode::None);
    commitButtons_ = new ui::CommitButtons(spCommit, spRollback, this);
    commitButtons_->setTarget(&main.osOracle, {&quD1, &quD2, &quD3});
    for (int number = 1; number <= 3; ++number)
        commitButtons_->follow(gridOf(number)->dataModel());
    sessionWork_ = new ui::SessionQueue(*this, main);
    // A commit on its way keeps the levels from being read again under it, as a job does.
    connect(commitButtons_, &ui::CommitButtons::settlingChanged, this, [this](bool settling) {
        setBusy(settling);
        if (!isWorking())
            emit workFinished();
    });

    dlgOpen.defaultExtension = QStringLiteral("MDQ");
    dlgOpen.filter = QStringLiteral("Master/Detail FILES |*.mdq");
    dlgSave.defaultExtension = QStringLiteral("MDQ");
    dlgSave.filter = QStringLiteral("Master/Detail Files|*.mdq");

    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64, const dbaccess::OracleError& error) { lastError_ = error; });
    connect(&runner_, &ui::StatementRunner::finished, this, [this](quint64) {
        setBusy(false);
        auto done = std::move(done_);
        done_ = nullptr;
        const std::optional<dbaccess::OracleError> error = std::move(lastError_);
        lastError_.reset();
        if (done)
            done(error);
        else if (error)
            ui::showError(main_.dialogs(), error->message());
        if (!isWorking())
            emit workFinished();
    });
    FormCreate();
}

TfmMasterDetail::~TfmMasterDetail() {
    for (int number = 1; number <= 3; ++number)
        gridOf(number)->setDataSet(nullptr);
}

void TfmMasterDetail::buildToolBar() {
    auto* bar = new QHBoxLayout;
    tbLoad = textButton(this, "tbLoad", QStringLiteral("Load "));
    tbSave = textButton(this, "tbSave", QStringLiteral("Save"));
    tbClear = textButton(this, "tbClear", QStringLiteral("Clear all"));
    tbGrid = textButton(this, "tbGrid", QStringLiteral("Grid"));
    tbD1 = textButton(this, "tbD1", QStringLiteral("Master"));
    tbD2 = textButton(this, "tbD2", QStringLiteral("Detail I."));
    tbD3 = textButton(this, "tbD3", QStringLiteral("Detail II"));
    tbHelp = textButton(this, "tbHelp", QStringLiteral("Help"));
    tbExit = textButton(this, "tbExit", QStringLiteral("Exit"));
    for (QToolButton* button : {tbLoad, tbSave, tbClear, tbGrid, tbD1, tbD2, tbD3, tbHelp, tbExit})
        bar->addWidget(button);
    bar->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);
    connect(tbLoad, &QToolButton::clicked, this, &TfmMasterDetail::tbLoadClick);
    connect(tbSave, &QToolButton::clicked, this, &TfmMasterDetail::tbSaveClick);
    connect(tbClear, &QToolButton::clicked, this, &TfmMasterDetail::tbClearClick);
    connect(tbGrid, &QToolButton::clicked, this, &TfmMasterDetail::tbGridClick);
    connect(tbD1, &QToolButton::clicked, this, &TfmMasterDetail::tbD1Click);
    connect(tbD2, &QToolButton::clicked, this, &TfmMasterDetail::tbD2Click);
    connect(tbD3, &QToolButton::clicked, this, &TfmMasterDetail::tbD3Click);
    connect(tbHelp, &QToolButton::clicked, this, &TfmMasterDetail::tbHelpClick);
    connect(tbExit, &QToolButton::clicked, this, &TfmMasterDetail::tbExitClick);
}

void TfmMasterDetail::buildGridPage() {
    tabGrid = ui::named(new QWidget(pcGlavni), "tabGrid");
    auto* page = new QVBoxLayout(tabGrid);
    page->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, tabGrid);
    dbgD1 = ui::named(new ui::TThemedDBGrid(split), "dbgD1");
    paD1Ost = ui::named(new QWidget(split), "paD1Ost");
    auto* lower = new QVBoxLayout(paD1Ost);
    lower->setContentsMargins(0, 0, 0, 0);
    auto* lowerSplit = new QSplitter(Qt::Vertical, paD1Ost);
    dbgD2 = ui::named(new ui::TThemedDBGrid(lowerSplit), "dbgD2");
    paD2Ost = ui::named(new QWidget(lowerSplit), "paD2Ost");
    auto* bottom = new QVBoxLayout(paD2Ost);
    bottom->setContentsMargins(0, 0, 0, 0);
    dbgD3 = ui::named(new ui::TThemedDBGrid(paD2Ost), "dbgD3");
    bottom->addWidget(dbgD3);
    lowerSplit->addWidget(dbgD2);
    lowerSplit->addWidget(paD2Ost);
    lower->addWidget(lowerSplit);
    split->addWidget(dbgD1);
    split->addWidget(paD1Ost);
    page->addWidget(split);
    for (QWidget* hidden : {static_cast<QWidget*>(paD1Ost), static_cast<QWidget*>(dbgD2),
                            static_cast<QWidget*>(paD2Ost), static_cast<QWidget*>(dbgD3)})
        hidden->hide();
    for (ui::TThemedDBGrid* grid : {dbgD1, dbgD2, dbgD3})
        grid->setReadOnly(true);
    pcGlavni->addWidget(tabGrid);
}

void TfmMasterDetail::buildDesignerPage() {
    tabMakeQuery = ui::named(new QWidget(pcGlavni), "tabMakeQuery");
    auto* page = new QVBoxLayout(tabMakeQuery);
    auto* boxes = new QGridLayout;
    laUser = new QLabel(tabMakeQuery);
    cbUser = ui::named(new QComboBox(tabMakeQuery), "cbUser");
    cbUser->setEditable(true);
    laMaster = new QLabel(tabMakeQuery);
    cbMaster = ui::named(new QComboBox(tabMakeQuery), "cbMaster");
    cbMaster->setEditable(true);
    laTabela = new QLabel(tabMakeQuery);
    cbTabela = ui::named(new QComboBox(tabMakeQuery), "cbTabela");
    cbTabela->setEditable(true);
    BtKolone = textButton(tabMakeQuery, "BtKolone", QStringLiteral("."));
    BtKolone->setToolTip(QStringLiteral("Execute"));
    BtKolone->setEnabled(false);
    boxes->addWidget(laUser, 0, 0);
    boxes->addWidget(cbUser, 0, 1);
    boxes->addWidget(laMaster, 1, 0);
    boxes->addWidget(cbMaster, 1, 1);
    boxes->addWidget(laTabela, 2, 0);
    boxes->addWidget(cbTabela, 2, 1);
    boxes->addWidget(BtKolone, 2, 2);
    boxes->setColumnStretch(1, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(boxes);
    sgMastCol = ui::named(new QTableWidget(0, 2, tabMakeQuery), "sgMastCol");
    sgMastCol->horizontalHeader()->hide();
    sgMastCol->verticalHeader()->hide();
    sgMastCol->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgMastCol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMastCol->horizontalHeader()->setStretchLastSection(true);
    left->addWidget(sgMastCol, 1);
    auto* right = new QVBoxLayout;
    meMastQuery = ui::named(new QPlainTextEdit(tabMakeQuery), "meMastQuery");
    meMastQuery->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    meMastQuery->setFont(courier);
    right->addWidget(meMastQuery, 1);
    auto* buttons = new QHBoxLayout;
    spLive = textButton(tabMakeQuery, "spLive", QStringLiteral("Live"));
    spLive->setToolTip(QStringLiteral("\"Live\" query"));
    btMastExecute = ui::named(new QPushButton(tabMakeQuery), "btMastExecute");
    tbCloseQuery = ui::named(new QPushButton(tabMakeQuery), "tbCloseQuery");
    buttons->addWidget(spLive);
    buttons->addStretch();
    buttons->addWidget(btMastExecute);
    buttons->addWidget(tbCloseQuery);
    right->addLayout(buttons);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);
    page->addLayout(columns);
    pcGlavni->addWidget(tabMakeQuery);

    cbTabela->installEventFilter(this);
    cbMaster->installEventFilter(this);
    connect(cbTabela, &QComboBox::currentTextChanged, this, [this] { cbTabelaChange(); });
    connect(cbMaster, &QComboBox::activated, this, [this] { cbMasterChange(); });
    connect(BtKolone, &QToolButton::clicked, this, &TfmMasterDetail::BtKoloneClick);
    connect(sgMastCol, &QTableWidget::cellClicked, this, [this](int row, int) { sgMastColClick(row); });
    connect(spLive, &QToolButton::clicked, this, &TfmMasterDetail::spLiveClick);
    connect(btMastExecute, &QPushButton::clicked, this, &TfmMasterDetail::btMastExecuteClick);
    connect(tbCloseQuery, &QPushButton::clicked, this, &TfmMasterDetail::tbCloseQueryClick);
}

void TfmMasterDetail::buildBottomPanel() {
    paBott = ui::named(new QWidget(this), "paBott");
    auto* bar = new QHBoxLayout(paBott);
    for (int i = 0; i < 3; ++i) {
        laGet[i] = new QLabel(paBott);
        laGet[i]->setObjectName(QStringLiteral("laGet%1").arg(i + 1));
        edGet[i] = new QLineEdit(QStringLiteral("%"), paBott);
        edGet[i]->setObjectName(QStringLiteral("edGet%1").arg(i + 1));
        bar->addWidget(laGet[i]);
        bar->addWidget(edGet[i]);
    }
    btRefresh = ui::named(new QPushButton(QStringLiteral("Refresh"), paBott), "btRefresh");
    spCommit = ui::named(new QPushButton(QStringLiteral("Commit"), paBott), "spCommit");
    spRollback = ui::named(new QPushButton(QStringLiteral("Rollback"), paBott), "spRollback");
    spCommit->setFlat(true);
    spRollback->setFlat(true);
    bar->addWidget(btRefresh);
    bar->addStretch();
    bar->addWidget(spCommit);
    bar->addWidget(spRollback);
    paBott->hide();
    connect(btRefresh, &QPushButton::clicked, this, &TfmMasterDetail::btRefreshClick);
    connect(spCommit, &QPushButton::clicked, this, &TfmMasterDetail::spCommitClick);
    connect(spRollback, &QPushButton::clicked, this, &TfmMasterDetail::spRollbackClick);
}

bool TfmMasterDetail::eventFilter(QObject* watched, QEvent* e) {
    // A box's own list opening and closing moves its focus: that is neither an entry nor a leave.
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
        && static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason)
        return QWidget::eventFilter(watched, e);
    if (watched == cbTabela && e->type() == QEvent::FocusIn)
        cbTabelaEnter();
    else if (watched == cbTabela && e->type() == QEvent::FocusOut && BtKolone->isEnabled())
        BtKoloneClick();
    else if (watched == cbMaster && e->type() == QEvent::FocusOut)
        cbMasterExit();
    return QWidget::eventFilter(watched, e);
}

bool TfmMasterDetail::isWorking() const {
    return runner_.isRunning() || loading_ || commitButtons_->settling();
}

dbaccess::DataSet& TfmMasterDetail::level(int number) {
    return number == 1 ? quD1 : number == 2 ? quD2 : quD3;
}

ui::TThemedDBGrid* TfmMasterDetail::gridOf(int number) const {
    return number == 1 ? dbgD1 : number == 2 ? dbgD2 : dbgD3;
}

void TfmMasterDetail::setBusy(bool busy) {
    if (busy && !busy_)
        commitEnabled_ = commitButtons_->enabled();
    busy_ = busy;
    for (QWidget* control : {static_cast<QWidget*>(btMastExecute), static_cast<QWidget*>(tbCloseQuery),
                             static_cast<QWidget*>(btRefresh), static_cast<QWidget*>(tbLoad),
                             static_cast<QWidget*>(tbSave), static_cast<QWidget*>(tbClear),
                             static_cast<QWidget*>(spCommit), static_cast<QWidget*>(spRollback)})
        control->setEnabled(!busy);
    if (!busy) {
        commitButtons_->enableCommitButtons(commitEnabled_);
        updateLevelButtons();
    } else {
        tbD1->setEnabled(false);
        tbD2->setEnabled(false);
        tbD3->setEnabled(false);
    }
}

void TfmMasterDetail::runJob(std::function<void()> work,
                             std::function<void(const std::optional<dbaccess::OracleError>&)> done) {
    done_ = std::move(done);
    lastError_.reset();
    // The grids let go of their data sets while the worker has them.
    for (int number = 1; number <= 3; ++number)
        gridOf(number)->setDataSet(nullptr);
    setBusy(true);
    runner_.run(main_.osOracle, std::move(work));
}

void TfmMasterDetail::updateLevelButtons() {
    tbD1->setEnabled(true);
    tbD2->setEnabled(quD1.isOpen());
    tbD3->setEnabled(quD2.isOpen());
    for (int number = 1; number <= 3; ++number)
        gridOf(number)->setDataSet(level(number).isOpen() ? &level(number) : nullptr);
}

// --- Creation and texts ----------------------------------------------------------------------------

void TfmMasterDetail::setCaptions() {
    const bool slo = main_.currLanguage == QStringLiteral("SLO");
    nizErrVar = slo ? QStringLiteral("Prva črka spremenljivke je I(število),S(niz)!")
                    : QStringLiteral("VARIABLE MUST BEGIN WITH I(integer),S(string)!");
    nizTooManyVar = slo ? QStringLiteral("Glavna poizvedba ima lahko največ tri spremenljivke!")
                        : QStringLiteral("THE MASTER QUERY TAKES AT MOST THREE VARIABLES!");
    nizNoLink = slo ? QStringLiteral("Oče nima primarnega ključa ali ni med tabelami zgornjih nivojev: ")
                    : QStringLiteral("No link: the master has no primary key or is not a table of the levels above: ");
    setWindowTitle(slo ? QStringLiteral("Pregledovanje (\"master-detail\")") : QStringLiteral("Browse (Master-Detail)"));
    laUser->setText(slo ? QStringLiteral("Upor.:") : QStringLiteral("Owner:"));
    laMaster->setText(slo ? QStringLiteral("Oče:") : QStringLiteral("Master:"));
    laTabela->setText(slo ? QStringLiteral("Tabela") : QStringLiteral("Table:"));
    btMastExecute->setText(slo ? QStringLiteral("&Izvedi") : QStringLiteral("&Execute"));
    tbCloseQuery->setText(slo ? QStringLiteral("&Zapri") : QStringLiteral("&Close"));
    btRefresh->setToolTip(slo ? QStringLiteral("Osveži") : QStringLiteral("Refresh"));
    spCommit->setToolTip(slo ? QStringLiteral("Potrdi") : QStringLiteral("Commit"));
    spRollback->setToolTip(slo ? QStringLiteral("Prekliči") : QStringLiteral("Rollback"));
    BtKolone->setToolTip(slo ? QStringLiteral("Izvedi") : QStringLiteral("Execute"));
    if (slo) {
        const QStringList hints{"Naloži", "Shrani", "Počisti", "Pregled", "Glavna poizvedba", "Poizvedba 1",
                                "Poizvedba 2", "Izhod"};
        const QList<QToolButton*> buttons{tbLoad, tbSave, tbClear, tbGrid, tbD1, tbD2, tbD3, tbExit};
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setToolTip(hints[i]);
    }
}

void TfmMasterDetail::FormCreate() {
    setCaptions();
    commitButtons_->enableCommitButtons(false);
    currMastCol = QStringLiteral("*");
    currWherePogoj.clear();
    aQuerry = {};
    auto users = std::make_shared<QStringList>();
    dbaccess::Session& session = main_.osOracle;
    runJob(
        [users, &session] {
            dbaccess::DataSet quUsers(session);
            openReadOnly(quUsers, queries::mdUsers(), {});
            *users = columnValues(quUsers, QStringLiteral("USERNAME"));
        },
        [this, users](const std::optional<dbaccess::OracleError>& error) {
            if (error)
                ui::showError(main_.dialogs(), error->message());
            cbUser->addItems(*users);
            openQueryDesigner(1);
            pcGlavni->setCurrentWidget(TabNull);
            if (main_.CurrentMDQInitDir.isEmpty() || main_.CurrentMDQLast.isEmpty())
                return;
            const QString windowsPath = main_.CurrentMDQInitDir + main_.CurrentMDQLast;
            const QString local = platform::WindowsPath::fromEnvironment().toLocal(windowsPath);
            if (!QFileInfo::exists(local)) {
                ui::showError(main_.dialogs(), QStringLiteral("Cannot open file \"") + windowsPath + u'"');
                return;
            }
            loadDefinitionFile(local);
        });
}

// --- Designer ----------------------------------------------------------------------------------------

void TfmMasterDetail::openQueryDesigner(int levelNumber) {
    currAction = levelNumber;
    currWherePogoj.clear();
    pcGlavni->setCurrentWidget(tabMakeQuery);
    const MdqLevel& stored = aQuerry[levelNumber - 1];
    const QSignalBlocker masterBlocker(cbMaster);
    const QSignalBlocker tableBlocker(cbTabela);
    cbMaster->clear();
    laMaster->setVisible(levelNumber > 1);
    cbMaster->setVisible(levelNumber > 1);
    if (levelNumber > 1) {
        for (int above = 0; above < levelNumber - 1; ++above)
            cbMaster->addItem(aQuerry[above].table);
        cbMaster->setCurrentIndex(0);
    }
    cbUser->setEditText(stored.owner.isEmpty() ? main_.connUser.toUpper() : stored.owner);
    if (levelNumber > 1 && !stored.master.isEmpty())
        cbMaster->setEditText(stored.master);
    cbTabela->setEditText(stored.table);
    meMastQuery->setPlainText(stored.query);
    sgMastCol->setVisible(!stored.query.isEmpty());
    BtKolone->setEnabled(false);
    sgMastCol->setRowCount(0);
    if (!stored.table.isEmpty())
        listColumns(false);
}

void TfmMasterDetail::tbD1Click() {
    openQueryDesigner(1);
}

void TfmMasterDetail::tbD2Click() {
    if (quD1.isOpen())
        openQueryDesigner(2);
}

void TfmMasterDetail::tbD3Click() {
    if (quD2.isOpen())
        openQueryDesigner(3);
}

void TfmMasterDetail::tbGridClick() {
    pcGlavni->setCurrentWidget(tabGrid);
}

void TfmMasterDetail::tbHelpClick() {
    pcGlavni->setCurrentWidget(tabHelp);
}

void TfmMasterDetail::tbExitClick() {
    close();
}

void TfmMasterDetail::cbTabelaEnter() {
    if (currAction != 1 || isWorking())
        return;
    auto tables = std::make_shared<QStringList>();
    const QString owner = cbUser->currentText();
    dbaccess::Session& session = main_.osOracle;
    runJob(
        [tables, owner, &session] {
            dbaccess::DataSet quTables(session);
            openReadOnly(quTables, queries::mdTables(), {{QStringLiteral("upor"), owner}});
            *tables = columnValues(quTables, QStringLiteral("TABLE_NAME"));
        },
        [this, tables](const std::optional<dbaccess::OracleError>& error) {
            if (error) {
                ui::showError(main_.dialogs(), error->message());
                return;
            }
            const QSignalBlocker blocker(cbTabela);
            const QString typed = cbTabela->currentText();
            cbTabela->clear();
            cbTabela->addItems(*tables);
            cbTabela->setEditText(typed);
        });
}

void TfmMasterDetail::cbTabelaChange() {
    BtKolone->setEnabled(true);
}

void TfmMasterDetail::BtKoloneClick() {
    listColumns(true);
    sgMastCol->show();
    BtKolone->setEnabled(false);
}

void TfmMasterDetail::listColumns(bool rebuild) {
    const QString owner = cbUser->currentText();
    const QString table = cbTabela->currentText();
    if (rebuild) {
        meMastQuery->setPlainText(queries::masterQuery(owner, table, currWherePogoj).join(u'\n'));
    }
    currMastCol = QStringLiteral("*");
    if (isWorking())
        return;
    auto columns = std::make_shared<QList<QPair<QString, QString>>>();
    dbaccess::Session& session = main_.osOracle;
    runJob(
        [columns, owner, table, &session] {
            dbaccess::DataSet quTabCol(session);
            openReadOnly(quTabCol, queries::mdTableColumns(), {{QStringLiteral("upor"), owner}, {QStringLiteral("tabela"), table}});
            for (; !quTabCol.isEmpty() && !quTabCol.eof(); quTabCol.next())
                *columns << qMakePair(quTabCol.field(QStringLiteral("COLUMN_NAME")).asString(),
                                      quTabCol.field(QStringLiteral("DATA_TYPE")).asString());
        },
        [this, columns](const std::optional<dbaccess::OracleError>& error) {
            if (error) {
                ui::showError(main_.dialogs(), error->message());
                return;
            }
            sgMastCol->setRowCount(static_cast<int>(columns->size()));
            for (int row = 0; row < columns->size(); ++row) {
                sgMastCol->setItem(row, 0, new QTableWidgetItem(columns->at(row).first));
                sgMastCol->setItem(row, 1, new QTableWidgetItem(columns->at(row).second));
            }
        });
}

void TfmMasterDetail::sgMastColClick(int row) {
    const QTableWidgetItem* item = sgMastCol->item(row, 0);
    if (!item)
        return;
    QStringList lines = meMastQuery->toPlainText().split(u'\n');
    while (lines.size() < 2)
        lines << QString();
    currMastCol = SelectListEditor::toggle(lines[1], item->text());
    lines[1] = currMastCol;
    meMastQuery->setPlainText(lines.join(u'\n'));
}

void TfmMasterDetail::cbMasterExit() {
    linkToMaster(true);
}

void TfmMasterDetail::cbMasterChange() {
    linkToMaster(false);
}

void TfmMasterDetail::linkToMaster(bool listTables) {
    if (currAction < 2 || isWorking())
        return;
    const int levelNumber = currAction;
    const QString owner = cbUser->currentText();
    const QString master = cbMaster->currentText();
    // Leaving the box again without a change keeps the link it has: no read stands in the way
    // of the click that left it.
    if (pendingLinks_[levelNumber - 1] && linkedMaster_[levelNumber - 1] == master) {
        currWherePogoj = pendingLinks_[levelNumber - 1]->second.wherePogoj();
        return;
    }
    int masterLevel = 0;
    for (int above = 0; above < levelNumber - 1; ++above)
        if (!master.isEmpty() && aQuerry[above].table == master && masterLevel == 0)
            masterLevel = above + 1;
    pendingLinks_[levelNumber - 1].reset();
    if (masterLevel == 0) {
        ui::showMessage(main_.dialogs(), nizNoLink + master, platform::MessageKind::Warning);
        return;
    }
    auto link = std::make_shared<std::optional<MasterLink>>();
    auto tables = std::make_shared<QStringList>();
    dbaccess::Session& session = main_.osOracle;
    runJob(
        [link, tables, owner, master, listTables, &session] {
            *link = MasterLink::read(session, owner, master);
            if (listTables && *link)
                *tables = MasterLink::tablesWithColumn(session, owner, (*link)->firstColumn());
        },
        [this, link, tables, levelNumber, masterLevel, listTables, master](const std::optional<dbaccess::OracleError>& error) {
            if (error) {
                ui::showError(main_.dialogs(), error->message());
                return;
            }
            if (!*link) {
                ui::showMessage(main_.dialogs(), nizNoLink + master, platform::MessageKind::Warning);
                return;
            }
            pendingLinks_[levelNumber - 1] = qMakePair(masterLevel, **link);
            linkedMaster_[levelNumber - 1] = master;
            currWherePogoj = (*link)->wherePogoj();
            if (listTables) {
                const QSignalBlocker blocker(cbTabela);
                const QString typed = cbTabela->currentText();
                cbTabela->clear();
                cbTabela->addItems(*tables);
                cbTabela->setEditText(typed);
            }
        });
}

void TfmMasterDetail::spLiveClick() {
    meMastQuery->setPlainText(main_.postaviLiveQuery(meMastQuery->toPlainText()));
}

// --- Levels --------------------------------------------------------------------------------------------

bool TfmMasterDetail::prepareMasterVariables(const QString& query) {
    quD1.deleteVariables();
    iQVariables = 0;
    aQVariables.clear();
    const MasterVariableScanner::Result scan = MasterVariableScanner::scan(query);
    if (scan.outcome != MasterVariableScanner::Outcome::Ok) {
        ui::showMessage(main_.dialogs(), scan.outcome == MasterVariableScanner::Outcome::WrongLetter ? nizErrVar : nizTooManyVar, platform::MessageKind::Warning);
        return false;
    }
    for (const QString& name : scan.names) {
        const bool integer = name.startsWith(u'I');
        quD1.declareVariable(name, integer ? dbaccess::VariableType::Integer : dbaccess::VariableType::String);
        const QString value = integer ? QStringLiteral("0") : QStringLiteral("%");
        quD1.setVariable(name, integer ? QVariant(0) : QVariant(value));
        laGet[iQVariables]->setText(name.mid(1) + u':');
        edGet[iQVariables]->setText(value);
        aQVariables << name;
        ++iQVariables;
    }
    return true;
}

// The level's SQL, its editing mode and, for a detail, its link to the master.
void TfmMasterDetail::prepareLevel(int levelNumber, const QString& query) {
    dbaccess::DataSet& dataSet = level(levelNumber);
    dataSet.close();
    dataSet.setSqlText(query);
    const bool live = isLive(query);
    dataSet.setCachedUpdates(live);
    gridOf(levelNumber)->setReadOnly(!live);
    if (levelNumber > 1) {
        const auto& link = pendingLinks_[levelNumber - 1];
        if (link) {
            link->second.declareIn(dataSet);
            dataSet.setMaster(&level(link->first), link->second.masterFields());
        } else {
            dataSet.setMaster(nullptr, QString());
        }
    }
}

void TfmMasterDetail::btMastExecuteClick() {
    executeLevel();
    if (currAction == 1)
        paBott->setVisible(iQVariables > 0);
}

void TfmMasterDetail::executeLevel() {
    if (isWorking())
        return;
    const int levelNumber = currAction;
    btRefresh->setDefault(false);
    if (levelNumber == 1) {
        for (int i = 0; i < 3; ++i) {
            laGet[i]->hide();
            laGet[i]->clear();
            edGet[i]->hide();
            edGet[i]->clear();
        }
    }
    level(levelNumber).close();
    const QString query = meMastQuery->toPlainText();
    if (levelNumber == 1 && !prepareMasterVariables(query))
        return;
    prepareLevel(levelNumber, query);
    aQuerry[levelNumber - 1] = MdqLevel{cbUser->currentText(), levelNumber > 1 ? cbMaster->currentText() : QString(),
                                        cbTabela->currentText(), query};
    dbaccess::DataSet* dataSet = &level(levelNumber);
    runJob([dataSet] { dataSet->open(); },
           [this, levelNumber](const std::optional<dbaccess::OracleError>& error) {
               if (error)
                   ui::showError(main_.dialogs(), error->message());
               else
                   pcGlavni->setCurrentWidget(tabGrid);
               showLevelGrids(levelNumber);
               if (levelNumber == 1 && iQVariables > 0) {
                   btRefresh->setDefault(true);
                   for (int i = 0; i < iQVariables; ++i) {
                       laGet[i]->show();
                       edGet[i]->show();
                   }
               }
           });
}

void TfmMasterDetail::showLevelGrids(int levelNumber) {
    if (levelNumber == 2) {
        dbgD2->setVisible(quD2.isOpen());
        paD1Ost->setVisible(quD2.isOpen() || quD3.isOpen());
    } else if (levelNumber == 3) {
        paD2Ost->setVisible(quD3.isOpen());
        dbgD3->setVisible(quD3.isOpen());
        paD1Ost->setVisible(quD2.isOpen() || quD3.isOpen());
    }
}

void TfmMasterDetail::btRefreshClick() {
    if (isWorking())
        return;
    quD1.close();
    for (int i = 0; i < iQVariables; ++i) {
        const QString& name = aQVariables[i];
        if (name.startsWith(u'I'))
            quD1.setVariable(name, edGet[i]->text().toLongLong());
        else
            quD1.setVariable(name, edGet[i]->text());
    }
    runJob([this] { quD1.open(); }, [this](const std::optional<dbaccess::OracleError>& error) {
        if (error)
            ui::showError(main_.dialogs(), error->message());
    });
}

void TfmMasterDetail::tbCloseQueryClick() {
    clearLevel(currAction);
    pcGlavni->setCurrentWidget(tabGrid);
}

void TfmMasterDetail::clearLevel(int levelNumber) {
    if (isWorking())
        return;
    dbaccess::DataSet& dataSet = level(levelNumber);
    gridOf(levelNumber)->setDataSet(nullptr);
    dataSet.close();
    dataSet.deleteVariables();
    dataSet.setMaster(nullptr, QString());
    aQuerry[levelNumber - 1] = MdqLevel{};
    pendingLinks_[levelNumber - 1].reset();
    showLevelGrids(levelNumber);
    updateLevelButtons();
}

void TfmMasterDetail::tbClearClick() {
    if (isWorking())
        return;
    currWherePogoj.clear();
    for (int number = 3; number >= 1; --number)
        clearLevel(number);
    aQuerry = {};
    aQVariables.clear();
    iQVariables = 0;
    for (int number = 1; number <= 3; ++number)
        level(number).clearSql();
    pcGlavni->setCurrentWidget(TabNull);
}

// --- Files ---------------------------------------------------------------------------------------------

void TfmMasterDetail::tbSaveClick() {
    const platform::WindowsPath paths = platform::WindowsPath::fromEnvironment();
    dlgSave.initialFolder = paths.toLocal(main_.CurrentMDQInitDir);
    const QString chosen = main_.dialogs().saveFile(dlgSave);
    if (chosen.isEmpty())
        return;
    QString name;
    QString folder;
    main_.FileDirName(paths.toWindows(chosen), name, folder);
    main_.CurrentMDQInitDir = folder;
    main_.CurrentMDQLast = name;
    if (!MdqFile::write(chosen, aQuerry))
        ui::showError(main_.dialogs(), QStringLiteral("Cannot write file \"") + chosen + u'"');
}

void TfmMasterDetail::tbLoadClick() {
    if (isWorking())
        return;
    const platform::WindowsPath paths = platform::WindowsPath::fromEnvironment();
    dlgOpen.initialFolder = paths.toLocal(main_.CurrentMDQInitDir);
    const QString chosen = main_.dialogs().openFile(dlgOpen);
    if (chosen.isEmpty())
        return;
    if (!aQuerry[0].owner.isEmpty())
        tbClearClick();
    QString name;
    QString folder;
    main_.FileDirName(paths.toWindows(chosen), name, folder);
    main_.CurrentMDQInitDir = folder;
    main_.CurrentMDQLast = name;
    paBott->hide();
    loadDefinitionFile(chosen);
}

void TfmMasterDetail::loadDefinitionFile(const QString& localPath) {
    const std::optional<MdqLevels> levels = MdqFile::read(localPath);
    if (!levels) {
        ui::showError(main_.dialogs(), QStringLiteral("Cannot open file \"") + localPath + u'"');
        return;
    }
    aQuerry = *levels;
    cbMaster->clear();
    loading_ = true;
    rebuildLevel(1);
}

// One level of a loaded file; the next follows when this one's worker has ended.
void TfmMasterDetail::rebuildLevel(int levelNumber) {
    if (levelNumber > 3) {
        finishLoad();
        return;
    }
    currAction = levelNumber;
    const MdqLevel stored = aQuerry[levelNumber - 1];
    if (stored.owner.isEmpty() || stored.query.trimmed().isEmpty()) {
        rebuildLevel(levelNumber + 1);
        return;
    }
    meMastQuery->setPlainText(stored.query);
    {
        const QSignalBlocker tableBlocker(cbTabela);
        cbUser->setEditText(stored.owner);
        cbTabela->setEditText(stored.table);
    }
    cbMaster->addItem(stored.table);
    const qsizetype where = stored.query.toUpper().indexOf(QStringLiteral("WHERE"));
    currWherePogoj = where >= 0 ? stored.query.mid(where) : QString();
    if (levelNumber == 1 && !prepareMasterVariables(stored.query)) {
        rebuildLevel(levelNumber + 1);
        return;
    }
    int masterLevel = 0;
    for (int above = 0; above < levelNumber - 1; ++above)
        if (aQuerry[above].table == stored.master && masterLevel == 0)
            masterLevel = above + 1;
    dbaccess::DataSet* dataSet = &level(levelNumber);
    auto link = std::make_shared<std::optional<MasterLink>>();
    dbaccess::Session& session = main_.osOracle;
    // The level's text and mode now; the link is read with its open on the worker.
    pendingLinks_[levelNumber - 1].reset();
    prepareLevel(levelNumber, stored.query);
    dbaccess::DataSet* masterSet = masterLevel > 0 ? &level(masterLevel) : nullptr;
    runJob(
        [dataSet, masterSet, link, stored, levelNumber, &session] {
            if (levelNumber > 1 && masterSet) {
                *link = MasterLink::read(session, stored.owner, stored.master);
                if (*link) {
                    (*link)->declareIn(*dataSet);
                    dataSet->setMaster(masterSet, (*link)->masterFields());
                }
            }
            dataSet->open();
        },
        [this, link, levelNumber, masterLevel, stored](const std::optional<dbaccess::OracleError>& error) {
            if (*link) {
                pendingLinks_[levelNumber - 1] = qMakePair(masterLevel, **link);
                linkedMaster_[levelNumber - 1] = stored.master;
            }
            else if (levelNumber > 1)
                ui::showMessage(main_.dialogs(), nizNoLink + stored.master, platform::MessageKind::Warning);
            if (error)
                ui::showError(main_.dialogs(), error->message());
            showLevelGrids(levelNumber);
            rebuildLevel(levelNumber + 1);
        });
}

void TfmMasterDetail::finishLoad() {
    loading_ = false;
    currAction = 1;
    const MdqLevel& first = aQuerry[0];
    {
        const QSignalBlocker tableBlocker(cbTabela);
        cbUser->setEditText(first.owner.isEmpty() ? main_.connUser.toUpper() : first.owner);
        cbTabela->setEditText(first.table);
    }
    meMastQuery->setPlainText(first.query);
    for (int i = 0; i < 3; ++i) {
        laGet[i]->setVisible(i < iQVariables);
        edGet[i]->setVisible(i < iQVariables);
    }
    btRefresh->setDefault(iQVariables > 0);
    paBott->setVisible(iQVariables > 0);
    pcGlavni->setCurrentWidget(tabGrid);
    updateLevelButtons();
    emit workFinished();
}

// --- Commit and Rollback --------------------------------------------------------------------------------

void TfmMasterDetail::spCommitClick() {
    commitButtons_->commit(*sessionWork_, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error.message()); });
}

void TfmMasterDetail::spRollbackClick() {
    commitButtons_->rollback(*sessionWork_);
}

} // namespace sqltools
