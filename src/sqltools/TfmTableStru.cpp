// The table structure browser: the window, its components and what it reads when it opens.
#include "sqltools/TfmTableStru.h"

#include "access/Query.h"
#include "platform/Dialogs.h"
#include "sqltools/RunQueue.h"
#include "sqltools/TableStruReads.h"
#include "ui/DataMemo.h"
#include "ui/DataSetNavigator.h"
#include "ui/NamedWidgets.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sqltools {

using ui::named;

namespace {

// The schemas the owner box offers first, whether they exist or not.
const QStringList kPreferredOwners = {
    QStringLiteral("PLOM"),        QStringLiteral("DIRERU"),    QStringLiteral("SORVANE_PRENOS"),
    QStringLiteral("ORVI_SERVIS"), QStringLiteral("ORVI_UTIL"), QStringLiteral("ORVI_AUDIT"),
    QStringLiteral("SORVANE")};

// Builds the table structure browser: a top panel of owner, table, column and link boxes, a side
// selection panel, and a tab widget with ten pages for tables, data, columns, indexes,
// constraints, triggers, references, dependencies, the reference script and views. The constructor
// builds the widgets, connects their signals, applies captions for the current language and queues
// the start-up read. Six data sets share the workspace's main session, and every data set except
// quData is read-only. Database work goes through runs_, a RunQueue on that same session; its idle
// signal and isIdle report when queued work has finished.
QTableWidget* stringGrid(QWidget* parent, const char* name, int columns) {
    auto* grid = named(new QTableWidget(0, columns, parent), name);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setWordWrap(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    return grid;
}

// Rewrites the typed text to upper case in place and never rejects input, so the boxes it is set
// on hold upper-case text as the user types.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

// Every data set is bound to the workspace's main session, the same session the RunQueue below
// uses.
TfmTableStru::TfmTableStru(workspace::Workspace& main, QWidget* parent)
    : QWidget(parent),
      quTables(main.osOracle),
      quColumns(main.osOracle),
      quTrigg(main.osOracle),
      quViews(main.osOracle),
      quMViews(main.osOracle),
      quData(main.osOracle),
      main_(main) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    // The queue is parented to the window but also deleted explicitly in the destructor, before
    // the data sets are destroyed.
    runs_ = new RunQueue(main.osOracle, this);
    connect(runs_, &RunQueue::idle, this, &TfmTableStru::idle);
    // quData is the only editable set: it fetches 50 rows per read, commits on each post and uses
    // no row locking.
    quData.setReadBuffer(50);
    quData.setCommitOnPost(true);
    quData.setLockingMode(dbaccess::LockingMode::None);
    for (dbaccess::DataSet* dataSet : {&quTables, &quColumns, &quTrigg, &quViews, &quMViews})
        dataSet->setReadOnly(true);
    // Widgets must exist before wireHandlers connects them and before setCaptions labels them.
    buildWindow();
    wireHandlers();

    // Creation.
    setCaptions();
    // The user@server suffix is added after setCaptions has set the base title; calling
    // setCaptions again replaces the whole title.
    setWindowTitle(windowTitle() + QStringLiteral("  (") + main_.connUser + QLatin1Char('@') + main_.connServer +
                   QLatin1Char(')'));
    // The selection panel is shown only when CurrStructureSelected is "D", and the toggle button
    // is set from the panel.
    paSelected->setVisible(main_.CurrStructureSelected == QLatin1String("D"));
    SpeedButton1->setChecked(paSelected->isVisible());
    clearTabCache();
    laCurrTable->clear();
    // Runs the search-columns handler once at start-up, for the check box's initial state.
    cbColClick();
    pcTable->setCurrentWidget(tabTables);
    readSelections();
    // Preferred owners come first; loadStart's done step later appends the other users it reads.
    cbUser->addItems(kPreferredOwners);
    cbUser->setEditText(main_.currOwner.toUpper());
    // currOwner is taken from the edit text after the workspace owner has been put there in upper
    // case.
    currOwner = cbUser->currentText();
    // dataTypeSize is 9 when ORACLEVersion is "7" and 106 otherwise. The TYPE column is sized for
    // at most 30 characters: with 9 it is 9 average character widths plus 8 pixels, with 106 it is
    // 30 widths plus 8.
    dataTypeSize = main_.ORACLEVersion == QLatin1String("7") ? 9 : 106;
    dbgKolone->setColumns({{QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE"), 160},
                           {QStringLiteral("COLUMN_NAME"), QStringLiteral("COLUMN"), 160},
                           {QStringLiteral("DATA_TYPE"), QStringLiteral("TYPE"),
                            std::min(dataTypeSize, 30) * fontMetrics().averageCharWidth() + 8},
                           {QStringLiteral("DATA_LENGTH"), QStringLiteral("LENGTH"), 60},
                           {QStringLiteral("DATA_PRECISION"), QStringLiteral("PRECISION"), 70},
                           {QStringLiteral("NULLABLE"), QStringLiteral("NULL"), 40}});
    // Queued last, after cbUser and currOwner are set, because the done step writes currOwner back
    // into the owner box after adding users.
    loadStart();
    edTabela->setFocus();
}

TfmTableStru::~TfmTableStru() {
    // The queue's runner waits for a worker still using the data sets below.
    delete runs_;
    runs_ = nullptr;
}

bool TfmTableStru::isIdle() const { return runs_->isIdle(); }

void TfmTableStru::buildWindow() {
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);
    auto* top = named(new QWidget(this), "paTop");
    buildTopPanel(top);
    layout->addWidget(top);

    auto* body = new QHBoxLayout;
    paSelected = named(new QWidget(this), "paSelected");
    paSelected->setFixedWidth(160);
    buildSelectionPanel(paSelected);
    body->addWidget(paSelected);

    pcTable = named(new QTabWidget(this), "pcTable");
    tabTables = named(new QWidget(pcTable), "tabTables");
    tabData = named(new QWidget(pcTable), "tabData");
    TabColumns = named(new QWidget(pcTable), "TabColumns");
    tabIndexs = named(new QWidget(pcTable), "tabIndexs");
    tabConstr = named(new QWidget(pcTable), "tabConstr");
    tabTrigg = named(new QWidget(pcTable), "tabTrigg");
    tabRef = named(new QWidget(pcTable), "tabRef");
    tabDep = named(new QWidget(pcTable), "tabDep");
    tabEnDis = named(new QWidget(pcTable), "tabEnDis");
    tabView = named(new QWidget(pcTable), "tabView");
    // Page order is fixed: setCaptions labels the tabs by index from two ten-entry lists, so
    // adding or moving a page means changing both lists.
    for (QWidget* page : {tabTables, tabData, TabColumns, tabIndexs, tabConstr, tabTrigg, tabRef, tabDep, tabEnDis,
                          tabView})
        pcTable->addTab(page, QString());
    buildStructurePages();
    buildDataPage();
    buildScriptPage();
    body->addWidget(pcTable, 1);
    layout->addLayout(body, 1);
}

void TfmTableStru::buildTopPanel(QWidget* parent) {
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    laOwner = named(new QLabel(QStringLiteral("Owner:"), parent), "laOwner");
    cbUser = named(new QComboBox(parent), "cbUser");
    cbUser->setEditable(true);
    // NoInsert keeps typed owners out of the list when Enter is pressed; the list holds only the
    // preferred owners and the users read at start-up.
    cbUser->setInsertPolicy(QComboBox::NoInsert);
    cbUser->setMinimumWidth(140);
    // On an editable combo box the validator has to go on its line edit.
    cbUser->lineEdit()->setValidator(new UpperCaseValidator(cbUser));
    laTable = named(new QLabel(QStringLiteral("Table:"), parent), "laTable");
    edTabela = named(new QLineEdit(parent), "edTabela");
    edTabela->setValidator(new UpperCaseValidator(edTabela));
    edTabela->setMinimumWidth(150);
    // The window filters edTabela's events so focusing it makes Execute the default button.
    edTabela->installEventFilter(this);
    laCol = named(new QLabel(QStringLiteral("Column:"), parent), "laCol");
    edKolona = named(new QLineEdit(parent), "edKolona");
    edKolona->setValidator(new UpperCaseValidator(edKolona));
    edKolona->setMinimumWidth(110);
    cbCol = named(new QCheckBox(QStringLiteral("Search columns"), parent), "cbCol");
    Label2 = named(new QLabel(QStringLiteral("DB_link:"), parent), "Label2");
    cbDBLink = named(new QComboBox(parent), "cbDBLink");
    cbDBLink->setEditable(true);
    cbDBLink->setInsertPolicy(QComboBox::NoInsert);
    cbDBLink->setMinimumWidth(110);
    cbDBLink->lineEdit()->setValidator(new UpperCaseValidator(cbDBLink));
    btStru = named(new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), parent), "btStru");
    btStru->setToolTip(QStringLiteral("Execute"));
    btStru->setDefault(true);
    btRefresh = named(new QPushButton(QStringLiteral("&Refresh"), parent), "btRefresh");
    SpeedButton1 = ui::toolButton(parent, "SpeedButton1", style()->standardIcon(QStyle::SP_FileDialogListView),
                                  QStringLiteral("Selection ON/OFF"));
    SpeedButton1->setCheckable(true);
    spUpdate = ui::toolButton(parent, "spUpdate", style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              QStringLiteral("Select / edit cells"));
    laCurrTable = named(new QLabel(parent), "laCurrTable");
    QFont large = laCurrTable->font();
    large.setPointSize(large.pointSize() + 4);
    large.setBold(true);
    laCurrTable->setFont(large);
    laCurrTable->setStyleSheet(QStringLiteral("color: blue"));
    btExit = named(new QPushButton(QStringLiteral("E&xit"), parent), "btExit");
    for (QWidget* w : std::initializer_list<QWidget*>{laOwner, cbUser, laTable, edTabela, laCol, edKolona, cbCol,
                                                      Label2, cbDBLink, btStru, btRefresh, SpeedButton1, spUpdate})
        row->addWidget(w);
    // Stretch 1 gives the current-table label all spare width, which pushes Exit to the right
    // edge.
    row->addWidget(laCurrTable, 1);
    row->addWidget(btExit);
}

void TfmTableStru::buildStructurePages() {
    // Tables: the table list, or the column list with the column's default below.
    auto* tables = new QVBoxLayout(tabTables);
    dbgTables = named(new ui::TThemedDBGrid(tabTables), "dbgTables");
    dbgTables->setColumns({{QStringLiteral("OWNER"), QStringLiteral("OWNER"), 140},
                           {QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_NAME"), 240},
                           {QStringLiteral("TABLESPACE_NAME"), QStringLiteral("TABLESPACE_NAME"), 160}});
    dbgTables->setReadOnly(true);
    dbgKolone = named(new ui::TThemedDBGrid(tabTables), "dbgKolone");
    dbgKolone->setReadOnly(true);
    dbmCol = named(new ui::DataMemo(tabTables), "dbmCol");
    dbmCol->setReadOnly(true);
    // The default memo under the column grid is capped at 70 pixels so the two grids above keep
    // most of the page.
    dbmCol->setMaximumHeight(70);
    tables->addWidget(dbgTables, 1);
    tables->addWidget(dbgKolone, 1);
    tables->addWidget(dbmCol);

    auto* columns = new QVBoxLayout(TabColumns);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(new QLabel(QStringLiteral("Sort: "), TabColumns));
    cbColOrder = named(new QComboBox(TabColumns), "cbColOrder");
    cbColOrder->addItems({QStringLiteral("Column_name"), QStringLiteral("Column_id"), QStringLiteral("Data_length"),
                          QStringLiteral("Data_type"), QStringLiteral("Nullable")});
    cbColOrder->setCurrentText(QStringLiteral("Column_id"));
    sortRow->addWidget(cbColOrder);
    sortRow->addStretch(1);
    columns->addLayout(sortRow);
    // Nine columns, with headers set by setCaptions. Cell selection replaces row selection here so
    // sgColumnsClick receives the exact row and column clicked.
    sgColumns = stringGrid(TabColumns, "sgColumns", 9);
    sgColumns->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Key presses go to sgColumnsKeyDown and focus loss to sgColumnsExit through eventFilter.
    sgColumns->installEventFilter(this);
    columns->addWidget(sgColumns, 1);

    auto* indexes = new QVBoxLayout(tabIndexs);
    sgIndex = stringGrid(tabIndexs, "sgIndex", 2);
    // Parented to the grid; the grid's custom context-menu request pops it up at the click point.
    pmIndex = named(new QMenu(sgIndex), "pmIndex");
    pmDrop = named(pmIndex->addAction(QStringLiteral("Drop")), "pmDrop");
    indexes->addWidget(sgIndex);

    auto* constraints = new QVBoxLayout(tabConstr);
    sgConstraint = stringGrid(tabConstr, "sgConstraint", 4);
    pmConstraints = named(new QMenu(sgConstraint), "pmConstraints");
    pmDelete = named(pmConstraints->addAction(QStringLiteral("Drop")), "pmDelete");
    pmEnDis = named(pmConstraints->addAction(QStringLiteral("Enable/Disable")), "pmEnDis");
    constraints->addWidget(sgConstraint);

    auto* triggers = new QVBoxLayout(tabTrigg);
    auto* triggerSplit = new QSplitter(Qt::Vertical, tabTrigg);
    dbgTrigger = named(new ui::TThemedDBGrid(triggerSplit), "dbgTrigger");
    dbgTrigger->setReadOnly(true);
    dbgTrigger->setContextMenuPolicy(Qt::CustomContextMenu);
    pmTrigger = named(new QMenu(dbgTrigger), "pmTrigger");
    mmDisableTrigger = named(pmTrigger->addAction(QStringLiteral("Disable")), "mmDisableTrigger");
    mmEnableTrigger = named(pmTrigger->addAction(QStringLiteral("Enable")), "mmEnableTrigger");
    DBMemo1 = named(new ui::DataMemo(triggerSplit), "DBMemo1");
    DBMemo1->setReadOnly(true);
    // The memo is bound to the TRIGGER_BODY field of the trigger grid's model.
    DBMemo1->bind(dbgTrigger->dataModel(), QStringLiteral("TRIGGER_BODY"));
    triggerSplit->addWidget(dbgTrigger);
    triggerSplit->addWidget(DBMemo1);
    triggers->addWidget(triggerSplit);

    auto* references = new QVBoxLayout(tabRef);
    tvRef = named(new QTreeWidget(tabRef), "tvRef");
    tvRef->setHeaderHidden(true);
    references->addWidget(tvRef);
    auto* dependencies = new QVBoxLayout(tabDep);
    tvDep = named(new QTreeWidget(tabDep), "tvDep");
    tvDep->setHeaderHidden(true);
    dependencies->addWidget(tvDep);

    auto* views = new QVBoxLayout(tabView);
    cbMaterlaizedView = named(new QCheckBox(QStringLiteral("Materlaized View"), tabView), "cbMaterlaizedView");
    views->addWidget(cbMaterlaizedView);
    auto* viewSplit = new QSplitter(Qt::Vertical, tabView);
    dbgViews = named(new ui::TThemedDBGrid(viewSplit), "dbgViews");
    dbgViews->setReadOnly(true);
    DBMemo2 = named(new ui::DataMemo(viewSplit), "DBMemo2");
    DBMemo2->setReadOnly(true);
    // Same pairing as the trigger page, using the view grid's TEXT field.
    DBMemo2->bind(dbgViews->dataModel(), QStringLiteral("TEXT"));
    viewSplit->addWidget(dbgViews);
    viewSplit->addWidget(DBMemo2);
    views->addWidget(viewSplit, 1);
}

void TfmTableStru::buildDataPage() {
    auto* layout = new QVBoxLayout(tabData);
    dbgData = named(new ui::TThemedDBGrid(tabData), "dbgData");
    dbgData->setAllowTitleClick(true);
    dbCelMemo = named(new ui::DataMemo(tabData), "dbCelMemo");
    // svHeightCelMemo is the memo's resting height. eventFilter grows the memo while it has focus
    // and restores this height on focus loss.
    dbCelMemo->setFixedHeight(svHeightCelMemo);
    dbCelMemo->hide();
    dbCelMemo->installEventFilter(this);
    auto* filterRow = new QHBoxLayout;
    edFilter = named(new QLineEdit(tabData), "edFilter");
    edFilter->installEventFilter(this);
    btWhere = named(new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString(), tabData), "btWhere");
    btWhere->setToolTip(QStringLiteral("Filter"));
    OracleNavigator1 = named(new ui::DataSetNavigator(tabData), "OracleNavigator1");
    OracleNavigator1->setModel(dbgData->dataModel());
    using Button = ui::DataSetNavigator::Button;
    OracleNavigator1->setVisibleButtons({Button::Insert, Button::Delete, Button::Edit, Button::Post, Button::Cancel,
                                         Button::EnterQuery, Button::ExecuteQuery, Button::Refresh});
    // The refresh reads the rows again on the worker, as the filter button does.
    OracleNavigator1->setCommand(Button::Refresh, [this] {
        // Empties dataQuery_'s query text before buildDataQuery runs, so the rows are read again
        // with the current filter.
        dataQuery_.setQuery(QString());
        buildDataQuery();
        return true;
    });
    filterRow->addWidget(edFilter, 1);
    filterRow->addWidget(btWhere);
    filterRow->addWidget(OracleNavigator1);
    layout->addWidget(dbgData, 1);
    layout->addWidget(dbCelMemo);
    layout->addLayout(filterRow);
}

void TfmTableStru::buildSelectionPanel(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    laSelection = named(new QLabel(QStringLiteral("Selection"), parent), "laSelection");
    tvSelected = named(new QTreeWidget(parent), "tvSelected");
    tvSelected->setHeaderHidden(true);
    tvSelected->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* buttons = new QHBoxLayout;
    btSaveSelected = named(new QPushButton(QStringLiteral("Save"), parent), "btSaveSelected");
    spDelete = ui::toolButton(parent, "spDelete", style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Delete"));
    spDelete->setEnabled(false);
    spInsert = ui::toolButton(parent, "spInsert", style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                              QStringLiteral("Add the current table"));
    buttons->addWidget(btSaveSelected);
    buttons->addWidget(spDelete);
    buttons->addWidget(spInsert);
    layout->addWidget(laSelection);
    layout->addWidget(tvSelected, 1);
    layout->addLayout(buttons);
}

void TfmTableStru::buildScriptPage() {
    auto* layout = new QVBoxLayout(tabEnDis);
    auto* buttons = new QHBoxLayout;
    cbDrop = named(new QCheckBox(QStringLiteral("Drop option"), tabEnDis), "cbDrop");
    btPrepare = named(new QPushButton(QStringLiteral("Prepare Script"), tabEnDis), "btPrepare");
    btDisable = named(new QPushButton(QStringLiteral("Disable  References"), tabEnDis), "btDisable");
    btEnable = named(new QPushButton(QStringLiteral("Enable References"), tabEnDis), "btEnable");
    btPrepare->setEnabled(false);   // until a table is current
    btDisable->setEnabled(false);
    btEnable->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cbDrop, btPrepare, btDisable, btEnable})
        buttons->addWidget(w);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto* memos = new QSplitter(Qt::Vertical, tabEnDis);
    meBrisi = named(new QPlainTextEdit(memos), "meBrisi");
    meNazaj = named(new QPlainTextEdit(memos), "meNazaj");
    // No wrapping, so each script line stays on one line of the memo.
    for (QPlainTextEdit* memo : {meBrisi, meNazaj})
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memos->addWidget(meBrisi);
    memos->addWidget(meNazaj);
    layout->addWidget(memos, 1);
}

void TfmTableStru::wireHandlers() {
    connect(btStru, &QPushButton::clicked, this, &TfmTableStru::btStruClick);
    connect(edTabela, &QLineEdit::returnPressed, this, &TfmTableStru::btStruClick);
    connect(edKolona, &QLineEdit::returnPressed, this, &TfmTableStru::btStruClick);
    // editingFinished fires both on Enter and on focus loss. Enter leaves focus in the box and
    // already reaches btStruClick through returnPressed, so only a real focus loss takes the
    // current table here.
    connect(edTabela, &QLineEdit::editingFinished, this, [this] {
        if (!edTabela->hasFocus())
            takeCurrentTable();
    });
    connect(btRefresh, &QPushButton::clicked, this, &TfmTableStru::btRefreshClick);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cbCol, &QCheckBox::clicked, this, &TfmTableStru::cbColClick);
    connect(cbUser, &QComboBox::currentTextChanged, this, &TfmTableStru::cbUserChange);
    connect(cbDBLink, &QComboBox::currentTextChanged, this, &TfmTableStru::cbDBLinkChange);
    connect(spUpdate, &QToolButton::clicked, this, &TfmTableStru::spUpdateClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfmTableStru::SpeedButton1Click);
    // Leaving the data page hides the cell memo, and returning to the tables page reloads
    // currOwner from the owner box, both before pcTableChange runs.
    connect(pcTable, &QTabWidget::currentChanged, this, [this] {
        if (pcTable->currentWidget() != tabData)
            hideCellMemo();
        if (pcTable->currentWidget() == tabTables)
            currOwner = cbUser->currentText();
        pcTableChange();
    });
    connect(dbgTables, &ui::TThemedDBGrid::currentRowChanged, this, [this] { dsTablesDataChange(); });
    connect(dbgTables, &QAbstractItemView::clicked, this, [this] { dbgTablesCellClick(); });
    connect(dbgKolone, &ui::TThemedDBGrid::currentRowChanged, this, [this] { dsColumnsDataChange(); });
    connect(dbgKolone, &QAbstractItemView::doubleClicked, this, [this] { dbgKoloneDblClick(); });
    connect(cbColOrder, &QComboBox::activated, this, [this] { fillColumns(cbColOrder->currentText()); });
    connect(sgColumns, &QTableWidget::cellClicked, this, &TfmTableStru::sgColumnsClick);
    // The request gives a point in viewport coordinates, which is mapped to the screen before the
    // popup.
    connect(sgIndex, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmIndex->popup(sgIndex->viewport()->mapToGlobal(p)); });
    // pmConstraintsPopup runs before the menu appears, so it can set up the menu for the clicked
    // constraint.
    connect(sgConstraint, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmConstraintsPopup();
        pmConstraints->popup(sgConstraint->viewport()->mapToGlobal(p));
    });
    connect(dbgTrigger, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmTrigger->popup(dbgTrigger->viewport()->mapToGlobal(p)); });
    connect(pmDrop, &QAction::triggered, this, &TfmTableStru::pmDropClick);
    connect(pmDelete, &QAction::triggered, this, &TfmTableStru::pmDeleteClick);
    connect(pmEnDis, &QAction::triggered, this, &TfmTableStru::pmEnDisClick);
    connect(mmDisableTrigger, &QAction::triggered, this, &TfmTableStru::mmDisableTriggerClick);
    connect(mmEnableTrigger, &QAction::triggered, this, &TfmTableStru::mmEnableTriggerClick);
    connect(cbMaterlaizedView, &QCheckBox::clicked, this, &TfmTableStru::cbMaterlaizedViewClick);

    connect(btWhere, &QPushButton::clicked, this, &TfmTableStru::btWhereClick);
    connect(edFilter, &QLineEdit::returnPressed, this, &TfmTableStru::btWhereClick);
    connect(dbgData, &ui::TThemedDBGrid::titleClicked, this, &TfmTableStru::dbgDataTitleClick);
    // Errors from the grid and from its model both end in the same error box.
    connect(dbgData, &ui::TThemedDBGrid::errorOccurred, this, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
    connect(dbgData->dataModel(), &ui::DataSetModel::errorOccurred, this, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
    // One confirmation is shared by the grid and the navigator; only a Yes answer lets the delete
    // go ahead.
    auto confirmDelete = [this] {
        return main_.dialogs().messageBox({QStringLiteral("Delete record?"), QString(), platform::MessageKind::Confirmation,
                                           platform::DialogButton::Yes | platform::DialogButton::No}) ==
               platform::DialogResult::Yes;
    };
    dbgData->setDeleteConfirmation(confirmDelete);
    OracleNavigator1->setDeleteConfirmation(confirmDelete);

    // A click and a change of current item are handled separately, so a keyboard move reaches
    // tvSelectedChange without tvSelectedClick.
    connect(tvSelected, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { tvSelectedClick(item); });
    connect(tvSelected, &QTreeWidget::currentItemChanged, this, &TfmTableStru::tvSelectedChange);
    connect(btSaveSelected, &QPushButton::clicked, this, &TfmTableStru::btSaveSelectedClick);
    connect(spDelete, &QToolButton::clicked, this, &TfmTableStru::spDeleteClick);
    connect(spInsert, &QToolButton::clicked, this, &TfmTableStru::spInsertClick);

    connect(btPrepare, &QPushButton::clicked, this, &TfmTableStru::btPrepareClick);
    connect(cbDrop, &QCheckBox::clicked, this, &TfmTableStru::cbDropClick);
    connect(btDisable, &QPushButton::clicked, this, &TfmTableStru::btDisableClick);
    connect(btEnable, &QPushButton::clicked, this, &TfmTableStru::btEnableClick);
}

// Every event is passed on to QWidget::eventFilter except a double-click on the cell memo, which
// is consumed.
bool TfmTableStru::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgColumns) {
        if (event->type() == QEvent::KeyPress)
            sgColumnsKeyDown(static_cast<QKeyEvent*>(event)->key());
        else if (event->type() == QEvent::FocusOut)
            sgColumnsExit();
    } else if (watched == edTabela) {
        if (event->type() == QEvent::FocusIn) {
            // Focus in the table box makes Execute the default and takes that role from the filter
            // button; focus in the filter box is handled by edFilterEnter.
            btStru->setDefault(true);
            btWhere->setDefault(false);
        }
    } else if (watched == edFilter) {
        if (event->type() == QEvent::FocusIn)
            edFilterEnter();
        else if (event->type() == QEvent::FocusOut)
            btWhere->setDefault(false);
    } else if (watched == dbCelMemo) {
        if (event->type() == QEvent::FocusIn) {
            // Saves the current height, then grows the memo by 140 while it has focus: a 60-pixel
            // memo becomes 200 and returns to 60 on focus loss.
            svHeightCelMemo = dbCelMemo->height();
            dbCelMemo->setFixedHeight(svHeightCelMemo + 140);
        } else if (event->type() == QEvent::FocusOut) {
            dbCelMemo->setFixedHeight(svHeightCelMemo);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            dbCelMemoDblClick();
            // Returning true keeps the memo from running its own double-click handling after
            // dbCelMemoDblClick.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfmTableStru::loadStart() {
    // The owners, the view function probe and the links are read in one piece of work.
    auto start = std::make_shared<TableStruStart>();
    dbaccess::Session& session = main_.osOracle;
    RunQueue::Piece piece;
    piece.slot = QStringLiteral("start");
    // statements_ is copied when the piece is queued; the work runs on the worker and uses quViews
    // and the main session there.
    piece.work = [start, &session, this, statements = statements_] { *start = readStart(session, quViews, statements); };
    piece.done = [start, this] {
        // A user is skipped only if it is already among the preferred owners; the read list itself
        // is not checked for duplicates.
        for (const QString& user : start->users)
            if (!kPreferredOwners.contains(user))
                cbUser->addItem(user);
        // Puts the saved currOwner back into the owner box after the users have been added.
        cbUser->setEditText(currOwner);
        p_viewAll = start->viewFunction;
        const QString link = cbDBLink->currentText();
        // Signals are blocked so adding the links and restoring the typed link do not run
        // cbDBLinkChange.
        cbDBLink->blockSignals(true);
        cbDBLink->addItems(start->links);
        cbDBLink->setEditText(link);
        cbDBLink->blockSignals(false);
        bDbaLinks_user = start->linkUsers;
    };
    piece.failed = [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); };
    runs_->add(std::move(piece));
}

void TfmTableStru::setCaptions() {
    // Every caption has two forms, chosen by whether currLanguage is exactly "SLO"; any other
    // value gets the English texts.
    const bool slo = main_.currLanguage == QLatin1String("SLO");
    nizDrop = slo ? QStringLiteral("Briši reference") : QStringLiteral("Drop References");
    nizCreate = slo ? QStringLiteral("Kreiraj reference") : QStringLiteral("Create References");
    nizDisable = slo ? QStringLiteral("Izklopi reference") : QStringLiteral("Disable References");
    nizEnable = slo ? QStringLiteral("Vklopi reference") : QStringLiteral("Enable References");
    nizBack = slo ? QStringLiteral("Skripta je shranjena v datoteko ") : QStringLiteral("Script is saved into ");
    nizSucc = slo ? QStringLiteral("USPEŠNO") : QStringLiteral("SUCCESFULL");
    nizUnSucc = slo ? QStringLiteral("NEUSPEŠNO") : QStringLiteral("UNSUCCESFULL");
    sgColumns->setHorizontalHeaderLabels(
        slo ? QStringList{QStringLiteral("Prik."), QStringLiteral("Ime polja"), QStringLiteral("Tip"),
                          QStringLiteral("Dol"), QStringLiteral("Dec"), QStringLiteral("Prazno"),
                          QStringLiteral("Komentar"), QStringLiteral("Zap.št"), QStringLiteral("Prednast.")}
            : QStringList{QStringLiteral("Show"), QStringLiteral("Column name"), QStringLiteral("Type"),
                          QStringLiteral("Len"), QStringLiteral("Prec"), QStringLiteral("Null"),
                          QStringLiteral("Comment"), QStringLiteral("id"), QStringLiteral("Default")});
    sgIndex->setHorizontalHeaderLabels(slo ? QStringList{QStringLiteral("Indeks"), QStringLiteral("Polje")}
                                           : QStringList{QStringLiteral("Index Name"), QStringLiteral("Columns")});
    sgConstraint->setHorizontalHeaderLabels(
        slo ? QStringList{QStringLiteral("Konstraint"), QStringLiteral("Primarni ključ /Vrednost"),
                          QStringLiteral("Tip"), QStringLiteral("Status")}
            : QStringList{QStringLiteral("Constraint Name"), QStringLiteral("Primary Key / Value"),
                          QStringLiteral("Type"), QStringLiteral("Status")});
    setWindowTitle(slo ? QStringLiteral("TABELE-strukture,podatki...") : QStringLiteral("Table structure"));
    laOwner->setText(slo ? QStringLiteral("Upor.:") : QStringLiteral("Owner:"));
    laCol->setText(slo ? QStringLiteral("Polje:") : QStringLiteral("Column:"));
    laTable->setText(slo ? QStringLiteral("Tabela:") : QStringLiteral("Table:"));
    cbCol->setText(slo ? QStringLiteral("Iskanje kolon") : QStringLiteral("Search columns"));
    // In the SLO case these three button texts come from the workspace strings, not from this
    // file.
    btRefresh->setText(slo ? main_.nizRefresh : QStringLiteral("&Refresh"));
    btExit->setText(slo ? main_.nizExit : QStringLiteral("E&xit"));
    btSaveSelected->setText(slo ? main_.nizSave : QStringLiteral("Save"));
    laSelection->setText(slo ? QStringLiteral("Izbira") : QStringLiteral("Selection"));
    const QStringList english = {QStringLiteral("Tables"),      QStringLiteral("D A T A"),
                                 QStringLiteral("Columns"),     QStringLiteral("Indexes"),
                                 QStringLiteral("Constraints"), QStringLiteral("Triggers"),
                                 QStringLiteral("References"),  QStringLiteral("Dependencies"),
                                 QStringLiteral("Enable/Disable"), QStringLiteral("VIEWS")};
    const QStringList slovenian = {QStringLiteral("Tabele"),      QStringLiteral("P O D A T K I"),
                                   QStringLiteral("Struktura"),   QStringLiteral("Indeksi"),
                                   QStringLiteral("Konstrainti"), QStringLiteral("Trigerji"),
                                   QStringLiteral("Reference"),   QStringLiteral("Odvisnosti"),
                                   QStringLiteral("Ukini/Dovoli"), QStringLiteral("VIEWS")};
    // The loop goes by pcTable->count(), and both lists have ten entries for the ten pages built
    // in buildWindow.
    for (int i = 0; i < pcTable->count(); ++i)
        pcTable->setTabText(i, slo ? slovenian[i] : english[i]);
    cbDrop->setText(slo ? QStringLiteral("Tip brisanja") : QStringLiteral("Drop option"));
    btPrepare->setText(slo ? QStringLiteral("Pripravi skripto") : QStringLiteral("Prepare Script"));
    btDisable->setText(slo ? QStringLiteral("Izklopi reference") : QStringLiteral("Disable  References"));
    btEnable->setText(slo ? QStringLiteral("Vklopi reference") : QStringLiteral("Enable References"));
}

} // namespace sqltools
