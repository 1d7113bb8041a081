// The lock window's creation and layout: the job row above four pages.
#include "maintenance/TfmLock.h"

#include "maintenance/LockHistoryFilter.h"
#include "maintenance/LockMessage.h"
#include "maintenance/LockQueries.h"
#include "maintenance/PickListDelegate.h"
#include "maintenance/WidgetNames.h"
#include "ui/TThemedDBGrid.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// Builds a named line edit with optional starting text. Only a positive width caps its maximum
// width; the default 0 leaves the layout free to size it. For example, edit(tabList, "edConn", {},
// 80) gives an empty edit at most 80 pixels wide.
QLineEdit* edit(QWidget* parent, const char* name, const QString& text = {}, int width = 0) {
    auto* e = named(new QLineEdit(text, parent), name);
    if (width > 0) e->setMaximumWidth(width);
    return e;
}

// The label counterpart of edit, used for every captioned label that a later step refers to by its
// member pointer.
QLabel* label(QWidget* parent, const char* name, const QString& caption) { return named(new QLabel(caption, parent), name); }

// The pattern [0-9]* also matches the empty string, so a field can be cleared while typing but
// cannot hold signs, spaces or decimal points. Length is unbounded. The validator is parented to
// the given object, so Qt deletes it with that object.
QValidator* digitsOnly(QObject* parent) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent);
}

} // namespace

// Delegates to the second constructor with the statements from lockqueries::jobRow(false). The
// delegated constructor finishes first, building all pages, so FormCreate can rely on pcList and
// tabList existing when it runs.
TfmLock::TfmLock(workspace::Workspace& main, QWidget* parent) : TfmLock(main, lockqueries::jobRow(false), parent) {
    FormCreate();
}

// Every query is bound to the workspace's osOracle session, so they all run against the same
// connection that the base job window receives through main.
TfmLock::TfmLock(workspace::Workspace& main, ServerJobStatements statements, QWidget* parent)
    : ServerJobWindow(main, std::move(statements), parent),
      quTmp(main.osOracle),
      quPrepSem(main.osOracle),
      quPrepAlm(main.osOracle),
      quStevilo(main.osOracle),
      quStevSem(main.osOracle),
      quStevAlm(main.osOracle),
      quList(main.osOracle),
      quOrvi_alm(main.osOracle),
      quConnStevilo(main.osOracle),
      quCloseConn(main.osOracle),
      quLog(main.osOracle),
      quDeleteLog(main.osOracle),
      quTruncateTable(main.osOracle),
      quDetStat(main.osOracle),
      quLoadParam(main.osOracle),
      quSaveParam(main.osOracle),
      quSaveParamSpec(main.osOracle),
      quLocking(main.osOracle),
      quNrJobs(main.osOracle),
      quChangeJob(main.osOracle) {
    // btStart and btStop belong to ServerJobWindow, whose constructor has completed before this
    // body runs, so only their captions are changed here.
    setObjectName(QStringLiteral("fmLock"));
    resize(1000, 700);
    setWindowTitle(QStringLiteral("LOCK"));
    btStart->setText(QStringLiteral("&Start Semaphor Server"));
    btStop->setText(QStringLiteral("&Stop Semaphor Server"));

    using namespace lockqueries;
    // The SQL texts come from lockqueries. Each declareVariable below must match a bind name used
    // in the matching statement.
    quTmp.setSqlText(tmp());
    quPrepSem.setSql(prepSem());
    quPrepAlm.setSql(prepAlm());
    quStevilo.setSqlText(stevilo());
    quStevSem.setSqlText(stevSem());
    quStevAlm.setSqlText(stevAlm());
    quList.setSql(list());
    // quList takes upor, tip and vred as strings but conn as an integer, while quOrvi_alm below
    // declares conn as a string.
    quList.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quList.declareVariable(QStringLiteral("conn"), dbaccess::VariableType::Integer);
    quList.declareVariable(QStringLiteral("tip"), dbaccess::VariableType::String);
    quList.declareVariable(QStringLiteral("vred"), dbaccess::VariableType::String);
    quOrvi_alm.setSql(orviAlm());
    // The three variables share one type, so a loop declares them.
    for (const char* name : {"conn", "tip", "vred"})
        quOrvi_alm.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quCloseConn.setSql(closeConn());
    quCloseConn.declareVariable(QStringLiteral("conn"), dbaccess::VariableType::String);
    // RETVRED is the only variable here given an explicit size, 2000, on top of its type.
    quCloseConn.declareVariable(QStringLiteral("RETVRED"), dbaccess::VariableType::String, 2000);
    // The history query's text and variables are set up by LockHistoryQuery rather than here, so
    // changes to the history filters belong there.
    LockHistoryQuery::declare(quLog);
    quDeleteLog.setSql(deleteLog());
    quDeleteLog.declareVariable(QStringLiteral("datum"), dbaccess::VariableType::String);
    quTruncateTable.setSqlText(truncateTable());
    quDetStat.setSql(detStat());
    // datumOd, datumDo, tipAlarm, tipSem and tip are strings; the count stev is declared
    // separately as an integer.
    for (const char* name : {"datumOd", "datumDo", "tipAlarm", "tipSem", "tip"})
        quDetStat.declareVariable(QString::fromLatin1(name), dbaccess::VariableType::String);
    quDetStat.declareVariable(QStringLiteral("stev"), dbaccess::VariableType::Integer);
    quLoadParam.setSql(loadParam());
    quLoadParam.declareVariable(QStringLiteral("attr"), dbaccess::VariableType::String);
    quSaveParam.setSqlText(saveParam());
    quSaveParam.declareVariable(QStringLiteral("val"), dbaccess::VariableType::String);
    quSaveParam.declareVariable(QStringLiteral("attr"), dbaccess::VariableType::String);
    quSaveParamSpec.setSqlText(saveParamSpec());
    quSaveParamSpec.declareVariable(QStringLiteral("val"), dbaccess::VariableType::String);
    // sifra107 is an integer key here, while val stays a string as in quSaveParam.
    quSaveParamSpec.declareVariable(QStringLiteral("sifra107"), dbaccess::VariableType::Integer);
    quLocking.setSql(locking());
    // quLocking is the only query in this window switched to cached updates.
    quLocking.setCachedUpdates(true);
    quNrJobs.setSqlText(nrJobs());

    // Pages are built before trackLockingPosts, so every grid and control already exists when that
    // call runs.
    buildPages();
    trackLockingPosts();
}

// Members such as the queries are destroyed after this body but before the base class deletes the
// child grids. Detaching the three grids first keeps them from pointing at destroyed data sets
// during that gap.
TfmLock::~TfmLock() {
    dbgList->setDataSet(nullptr);
    dbgLog->setDataSet(nullptr);
    ThemedDBGrid1->setDataSet(nullptr);
}

// Tab order follows the build calls: list at index 0, history 1, parameters 2, results 3. The
// currentChanged connection is made only after all tabs exist, because adding the first tab to an
// empty QTabWidget emits currentChanged. Connecting earlier would call pcListChange during
// construction, before FormCreate sets p_lastTab.
void TfmLock::buildPages() {
    pcList = named(new QTabWidget(this), "pcList");
    buildListPage();
    buildHistoryPage();
    buildParamPage();
    buildMemoPage();
    body()->addWidget(pcList);
    connect(pcList, &QTabWidget::currentChanged, this, [this] { pcListChange(); });
}

// The list page holds a stretching read-only grid with a filter row beneath it, and a narrow
// column on the right for closing a connection and the total count.
void TfmLock::buildListPage() {
    tabList = named(new QWidget(pcList), "tabList");
    pcList->addTab(tabList, QStringLiteral("Browse current actions"));
    auto* page = new QHBoxLayout(tabList);
    auto* left = new QVBoxLayout;
    dbgList = named(new ui::TThemedDBGrid(tabList), "dbgList");
    dbgList->setReadOnly(true);
    left->addWidget(dbgList, 1);

    auto* bottom = new QHBoxLayout;
    laConn = label(tabList, "laConn", QStringLiteral("Connection : "));
    edConn = edit(tabList, "edConn", {}, 80);
    laUpor = label(tabList, "laUpor", QStringLiteral("User :"));
    edUpor = edit(tabList, "edUpor", {}, 120);
    laTip = label(tabList, "laTip", QStringLiteral("Type : "));
    edTip = edit(tabList, "edTip", {}, 120);
    laContent = label(tabList, "laContent", QStringLiteral("Content: "));
    edContent = edit(tabList, "edContent", {}, 160);
    // rbSemaphor and rbAlarm share tabList as parent, so Qt keeps them mutually exclusive.
    // Semaphor starts selected.
    rbSemaphor = named(new QRadioButton(QStringLiteral("Semaphor"), tabList), "rbSemaphor");
    rbSemaphor->setChecked(true);
    rbAlarm = named(new QRadioButton(QStringLiteral("Alarm"), tabList), "rbAlarm");
    btList = button(tabList, "btList", QStringLiteral("&List"));
    btList->setDefault(true);
    btRefresh = button(tabList, "btRefresh", QStringLiteral("&Prepare"));
    btExit = button(tabList, "btExit", QStringLiteral("Exit"));
    // The loop adds the widgets in visual order, left to right, and the stretch after them keeps
    // the row packed to the left.
    for (QWidget* w : std::initializer_list<QWidget*>{laConn, edConn, laUpor, edUpor, laTip, edTip, laContent, edContent,
                                                      rbSemaphor, rbAlarm, btList, btRefresh, btExit})
        bottom->addWidget(w);
    bottom->addStretch();
    left->addLayout(bottom);
    page->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    btCloseConn = button(tabList, "btCloseConn", QStringLiteral("&Erase current connection"));
    laStAlarmov = label(tabList, "laStAlarmov", QStringLiteral("All : "));
    laVseh = label(tabList, "laVseh", QStringLiteral("0"));
    // The total starts as "0" and is shown in large bold green, so it stands out from the other
    // labels.
    laVseh->setStyleSheet(QStringLiteral("color: green; font-size: 28pt; font-weight: bold"));
    btCheckResults = button(tabList, "btCheckResults", QStringLiteral("Check summary"));
    right->addWidget(btCloseConn);
    right->addSpacing(20);
    right->addWidget(laStAlarmov);
    right->addWidget(laVseh);
    right->addWidget(btCheckResults);
    right->addStretch();
    page->addLayout(right);
    // Called only after every list-page widget has been created, so anything it touches already
    // exists.
    showLockList(false);

    connect(btList, &QPushButton::clicked, this, &TfmLock::btListClick);
    connect(btRefresh, &QPushButton::clicked, this, &TfmLock::btRefreshClick);
    // Exit goes through QWidget::close, so it takes the same close path as closing the window
    // itself.
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
    connect(btCloseConn, &QPushButton::clicked, this, &TfmLock::btCloseConnClick);
    connect(btCheckResults, &QPushButton::clicked, this, &TfmLock::btCheckResultsClick);
    connect(rbSemaphor, &QRadioButton::clicked, this, &TfmLock::rbSemaphorClick);
    connect(rbAlarm, &QRadioButton::clicked, this, &TfmLock::rbAlarmClick);
}

// The history page has the log grid and a filter grid on the left. On the right are the
// semaphor/alarm type checkboxes, log deletion and detailed statistics.
void TfmLock::buildHistoryPage() {
    tabHist = named(new QWidget(pcList), "tabHist");
    pcList->addTab(tabHist, QStringLiteral("Action history"));
    auto* page = new QHBoxLayout(tabHist);
    auto* left = new QVBoxLayout;
    dbgLog = named(new ui::TThemedDBGrid(tabHist), "dbgLog");
    dbgLog->setReadOnly(true);
    dbgLog->setToolTip(QStringLiteral("Double click - take value"));
    // Each entry gives the field name, the column caption and the width in pixels.
    dbgLog->setColumns({{QStringLiteral("LOCKDATE"), QStringLiteral("Lock Date"), 130},
                        {QStringLiteral("LOCKRESP"), QStringLiteral("Response"), 90},
                        {QStringLiteral("LOCKUSER"), QStringLiteral("User"), 80},
                        {QStringLiteral("LOCKCONN"), QStringLiteral("Connection"), 70},
                        {QStringLiteral("LOCKSEJA"), QStringLiteral("Oracle SID"), 70},
                        {QStringLiteral("LOCKMESS"), QStringLiteral("Lock Data"), 360},
                        {QStringLiteral("DURATIONINSEC"), QStringLiteral("Duration in sec"), 90},
                        {QStringLiteral("LOCKHASH"), QStringLiteral("Hash value"), 80}});
    // The grid starts hidden. The filler beside it has the same stretch factor, so the filter grid
    // stays at the bottom while the grid is hidden. Once the grid is shown, the two share the
    // height equally.
    dbgLog->hide();
    left->addWidget(dbgLog, 1);
    auto* filler = new QWidget(tabHist);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    left->addWidget(filler, 1);
    // Double-clicking a log row calls dbgLogDblClick; the tooltip above describes it as taking the
    // value.
    connect(dbgLog, &QTableView::doubleClicked, this, [this] { dbgLogDblClick(); });

    auto* bottom = new QGridLayout;
    rbLSemaphor = named(new QRadioButton(QStringLiteral("Semaphor"), tabHist), "rbLSemaphor");
    rbLSemaphor->setChecked(true);
    rbLAlarm = named(new QRadioButton(QStringLiteral("Alarm"), tabHist), "rbLAlarm");
    laLconn = label(tabHist, "laLconn", QStringLiteral("Connection :"));
    edLConn = edit(tabHist, "edLConn", {}, 80);
    laLType = label(tabHist, "laLType", QStringLiteral("Type :"));
    edLType = edit(tabHist, "edLType", {}, 120);
    laLValue = label(tabHist, "laLValue", QStringLiteral("Value:"));
    edLValue = edit(tabHist, "edLValue", {}, 160);
    laLdate = label(tabHist, "laLdate", QStringLiteral("Date >="));
    edLDate = edit(tabHist, "edLDate", {}, 100);
    lalTraja = label(tabHist, "lalTraja", QStringLiteral("Duration>="));
    edLTraja = edit(tabHist, "edLTraja", QStringLiteral("0"), 50);
    laLUser = label(tabHist, "laLUser", QStringLiteral("User:"));
    edLUser = edit(tabHist, "edLUser", {}, 100);
    // textEdited fires only for user edits, not for setText, so the upper-casing here does not
    // trigger itself again. The cursor is saved and restored because setText moves it to the end.
    // Typing "a" in the middle of "ADMN" therefore leaves the cursor just after the new "A".
    connect(edLUser, &QLineEdit::textEdited, edLUser, [this](const QString& text) {
        const int cursor = edLUser->cursorPosition();
        edLUser->setText(text.toUpper());
        edLUser->setCursorPosition(cursor);
    });
    btLRefresh = button(tabHist, "btLRefresh", QStringLiteral("&Refresh"));
    btLRefresh->setDefault(true);
    spPrint = button(tabHist, "spPrint", QStringLiteral("Prepare"));
    spPrint->setToolTip(QStringLiteral("Prepare fro print"));
    // Column 0 holds the two type radio buttons, which share tabHist as parent and so form their
    // own exclusive pair.
    bottom->addWidget(rbLSemaphor, 0, 0);
    bottom->addWidget(rbLAlarm, 1, 0);
    // The duration's unit follows its edit.
    auto* duration = new QWidget(tabHist);
    auto* durationRow = new QHBoxLayout(duration);
    durationRow->setContentsMargins(0, 0, 0, 0);
    durationRow->addWidget(edLTraja);
    durationRow->addWidget(new QLabel(QStringLiteral("s"), duration));
    const QList<QPair<QWidget*, QWidget*>> filters = {{laLconn, edLConn}, {laLType, edLType}, {laLValue, edLValue},
                                                      {laLdate, edLDate}, {lalTraja, duration}, {laLUser, edLUser}};
    // Filters fill two rows of three, each pair taking a label column and an edit column. For
    // example, i = 4 (duration) lands in row 4/3 = 1, with the label at column 1+2*(4%3) = 3 and
    // the edit at column 4. i = 0 lands in row 0 at columns 1 and 2.
    for (int i = 0; i < filters.size(); ++i) {
        bottom->addWidget(filters[i].first, i / 3, 1 + 2 * (i % 3));
        bottom->addWidget(filters[i].second, i / 3, 2 + 2 * (i % 3));
    }
    // The buttons go in column 7, after the last filter pair at columns 5 and 6. Column 8 takes
    // all the spare width, so the grid stays packed to the left.
    bottom->addWidget(btLRefresh, 0, 7);
    bottom->addWidget(spPrint, 1, 7);
    bottom->setColumnStretch(8, 1);
    left->addLayout(bottom);
    page->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    // The stacked widget holds tabS at index 0 and tabA at index 1, in the order of the addWidget
    // calls further down. Only one checkbox set is visible at a time.
    pcCB = named(new QStackedWidget(tabHist), "pcCB");
    tabS = named(new QWidget(pcCB), "tabS");
    tabA = named(new QWidget(pcCB), "tabA");
    auto* semaphorBoxes = new QVBoxLayout(tabS);
    cbLock = named(new QCheckBox(QStringLiteral("Lock (Z#)"), tabS), "cbLock");
    cbUnlock = named(new QCheckBox(QStringLiteral("Unlock (O#)"), tabS), "cbUnlock");
    cbUnlockI = named(new QCheckBox(QStringLiteral("Unlock Immediate (D#)"), tabS), "cbUnlockI");
    cbUnlockAll = named(new QCheckBox(QStringLiteral("Unlock All (F#)"), tabS), "cbUnlockAll");
    cbCheck = named(new QCheckBox(QStringLiteral("Check (S#)"), tabS), "cbCheck");
    cbShow = named(new QCheckBox(QStringLiteral("Show (P#)"), tabS), "cbShow");
    cbEnd = named(new QCheckBox(QStringLiteral("End (K#)"), tabS), "cbEnd");
    for (QCheckBox* box : {cbLock, cbUnlock, cbUnlockI, cbUnlockAll, cbCheck, cbShow, cbEnd}) semaphorBoxes->addWidget(box);
    // By default, only lock, unlock and unlock immediate are ticked among the semaphor actions.
    for (QCheckBox* box : {cbLock, cbUnlock, cbUnlockI}) box->setChecked(true);
    auto* alarmBoxes = new QVBoxLayout(tabA);
    cbAInterest = named(new QCheckBox(QStringLiteral("Interest (AI#)"), tabA), "cbAInterest");
    cbADelete = named(new QCheckBox(QStringLiteral("Delete (AB#)"), tabA), "cbADelete");
    cbAEnable = named(new QCheckBox(QStringLiteral("Enable Alarm (AE#)"), tabA), "cbAEnable");
    cbADisable = named(new QCheckBox(QStringLiteral("DisableAlarm (AD#)"), tabA), "cbADisable");
    cbAShow = named(new QCheckBox(QStringLiteral("Show (AS#)"), tabA), "cbAShow");
    cbANotify = named(new QCheckBox(QStringLiteral("Notify (AA#)"), tabA), "cbANotify");
    for (QCheckBox* box : {cbAInterest, cbADelete, cbAEnable, cbADisable, cbAShow, cbANotify}) alarmBoxes->addWidget(box);
    // By default, only interest and delete are ticked among the alarm actions.
    for (QCheckBox* box : {cbAInterest, cbADelete}) box->setChecked(true);
    pcCB->addWidget(tabS);
    pcCB->addWidget(tabA);
    right->addWidget(pcCB);

    auto* deletion = new QHBoxLayout;
    laDeleteLog = label(tabHist, "laDeleteLog", QStringLiteral("Delete log <"));
    edDateDelete = edit(tabHist, "edDateDelete", {}, 100);
    btLogDelete = button(tabHist, "btLogDelete", QStringLiteral("OK"));
    deletion->addWidget(laDeleteLog);
    deletion->addWidget(edDateDelete);
    deletion->addWidget(btLogDelete);
    right->addLayout(deletion);
    btTruncateTable = button(tabHist, "btTruncateTable", QStringLiteral("&Delete complete Log"));
    btListOpen = button(tabHist, "btListOpen", QStringLiteral("&List all open Locks"));
    right->addWidget(btTruncateTable);
    right->addWidget(btListOpen);

    auto* statistics = new QGridLayout;
    edDatum = edit(tabHist, "edDatum", {}, 100);
    // The statistics window defaults to 14:30 through 16:00, with a count threshold of 0.
    edOdUra = edit(tabHist, "edOdUra", QStringLiteral("14"), 30);
    edOdMin = edit(tabHist, "edOdMin", QStringLiteral("30"), 30);
    edDoUra = edit(tabHist, "edDoUra", QStringLiteral("16"), 30);
    edDoMin = edit(tabHist, "edDoMin", QStringLiteral("00"), 30);
    edNr = edit(tabHist, "edNr", QStringLiteral("0"), 50);
    // The comparison's radio buttons form a group of their own, apart from the history's.
    auto* compare = new QWidget(tabHist);
    rbVecje = named(new QRadioButton(QStringLiteral(">="), compare), "rbVecje");
    rbVecje->setChecked(true);
    rbManjse = named(new QRadioButton(QStringLiteral("<="), compare), "rbManjse");
    cbSemaphor = named(new QCheckBox(QStringLiteral("Semaphor"), tabHist), "cbSemaphor");
    cbAlarm = named(new QCheckBox(QStringLiteral("Alarm"), tabHist), "cbAlarm");
    cbSemaphor->setChecked(true);
    cbAlarm->setChecked(true);
    // The statistics grid has three columns. The date and the button span several of them, and the
    // hour and minute edits sit side by side in columns 1 and 2.
    btDetStat = button(tabHist, "btDetStat", QStringLiteral("&Detailed statistic"));
    statistics->addWidget(new QLabel(QStringLiteral("Date:"), tabHist), 0, 0);
    statistics->addWidget(edDatum, 0, 1, 1, 2);
    statistics->addWidget(new QLabel(QStringLiteral("From:"), tabHist), 1, 0);
    statistics->addWidget(edOdUra, 1, 1);
    statistics->addWidget(edOdMin, 1, 2);
    statistics->addWidget(new QLabel(QStringLiteral("To:"), tabHist), 2, 0);
    statistics->addWidget(edDoUra, 2, 1);
    statistics->addWidget(edDoMin, 2, 2);
    statistics->addWidget(new QLabel(QStringLiteral("Nr.:"), tabHist), 3, 0);
    statistics->addWidget(edNr, 3, 1);
    auto* compareRow = new QHBoxLayout(compare);
    compareRow->setContentsMargins(0, 0, 0, 0);
    compareRow->addWidget(rbVecje);
    compareRow->addWidget(rbManjse);
    statistics->addWidget(compare, 3, 2);
    statistics->addWidget(cbSemaphor, 4, 0, 1, 2);
    statistics->addWidget(cbAlarm, 4, 2);
    statistics->addWidget(btDetStat, 5, 0, 1, 3);
    right->addLayout(statistics);
    right->addStretch();
    page->addLayout(right);

    connect(btLRefresh, &QPushButton::clicked, this, &TfmLock::btLRefreshClick);
    connect(spPrint, &QPushButton::clicked, this, &TfmLock::spPrintClick);
    connect(rbLSemaphor, &QRadioButton::clicked, this, &TfmLock::rbLSemaphorClick);
    connect(rbLAlarm, &QRadioButton::clicked, this, &TfmLock::rbLAlarmClick);
    connect(btLogDelete, &QPushButton::clicked, this, &TfmLock::btLogDeleteClick);
    connect(btTruncateTable, &QPushButton::clicked, this, &TfmLock::btTruncateTableClick);
    connect(btListOpen, &QPushButton::clicked, this, &TfmLock::btListOpenClick);
    connect(btDetStat, &QPushButton::clicked, this, &TfmLock::btDetStatClick);
}

// Builds the parameter form, the per-user locking grid beside it, and a strip below for the job
// queue process count.
void TfmLock::buildParamPage() {
    tabParam = named(new QWidget(pcList), "tabParam");
    pcList->addTab(tabParam, QStringLiteral("Locking parameters"));
    QFont large(QStringLiteral("Tahoma"), 14);
    auto* page = new QVBoxLayout(tabParam);
    auto* top = new QHBoxLayout;
    auto* form = new QGridLayout;
    // The row lambda captures form, large and tabParam by reference. It puts the label in column 0
    // and the value in column 1, and adds a unit label in column 2 only when unit is non-empty.
    // All three use the 14-point font.
    const auto row = [&](int at, const char* name, const QString& caption, QWidget* value, const QString& unit) {
        auto* l = label(tabParam, name, caption);
        l->setFont(large);
        value->setFont(large);
        form->addWidget(l, at, 0);
        form->addWidget(value, at, 1);
        if (!unit.isEmpty()) {
            auto* u = new QLabel(unit, tabParam);
            u->setFont(large);
            form->addWidget(u, at, 2);
        }
    };
    cbLockEnabled = named(new QComboBox(tabParam), "cbLockEnabled");
    // TRUE is at index 0 and FALSE at index 1 in both enabled combos.
    cbLockEnabled->addItems({QStringLiteral("TRUE"), QStringLiteral("FALSE")});
    cbAlarmEnabled = named(new QComboBox(tabParam), "cbAlarmEnabled");
    cbAlarmEnabled->addItems({QStringLiteral("TRUE"), QStringLiteral("FALSE")});
    edDurationTime = edit(tabParam, "edDurationTime", {}, 120);
    edDurationTime->setToolTip(QStringLiteral("Čas trajanja zaklepanja"));
    edDurationTime->setValidator(digitsOnly(edDurationTime));
    // Of the three minute edits, only the duration edit has this window installed as an event
    // filter.
    edDurationTime->installEventFilter(this);
    edCleaningPeriod = edit(tabParam, "edCleaningPeriod", {}, 120);
    edCleaningPeriod->setToolTip(QStringLiteral("Perioda brisanja neobstoječih sej v min,izvaja job"));
    edCleaningPeriod->setValidator(digitsOnly(edCleaningPeriod));
    edPreserveLocks = edit(tabParam, "edPreserveLocks", {}, 120);
    edPreserveLocks->setToolTip(QStringLiteral("Čas ohranjanja zaklepanj sej, ki so sicer še aktivne na bazi (predvidoma 1 dan ali manj, "
                                               "glede na število zaklepanj in hitrost  pri posamezni stranki)"));
    edPreserveLocks->setValidator(digitsOnly(edPreserveLocks));
    row(0, "laLockEnabled", QStringLiteral("LockEnabled  : "), cbLockEnabled, {});
    row(1, "laAlarmEnabled", QStringLiteral("AlarmEnabled  : "), cbAlarmEnabled, {});
    row(2, "laDurationTime", QStringLiteral("aiLockingDurationTime  : "), edDurationTime, QStringLiteral("minutes (min. 10)"));
    row(3, "laCleaningPeriod", QStringLiteral("aiLockingCleaningPeriod : "), edCleaningPeriod, QStringLiteral("minutes"));
    row(4, "laPreserveLocks", QStringLiteral("aiLockingPreserveLocks  : "), edPreserveLocks, QStringLiteral("minutes"));
    laLockingMode = label(tabParam, "laLockingMode", QStringLiteral("aiLockingMode  : "));
    cbLockingMode = named(new QComboBox(tabParam), "cbLockingMode");
    cbLockingMode->addItems({QStringLiteral("LockingModeOld"), QStringLiteral("LockingModeNew"), QStringLiteral("LockingModeNone")});
    cbLockingMode->setEditable(true);
    // The locking-mode label and combo are created but hidden, and neither is placed in the form.
    laLockingMode->hide();
    cbLockingMode->hide();
    btSaveParam = button(tabParam, "btSaveParam", QStringLiteral("&Save"));
    btSaveParam->setFont(large);
    form->addWidget(btSaveParam, 5, 1);
    top->addLayout(form);

    ThemedDBGrid1 = named(new ui::TThemedDBGrid(tabParam), "ThemedDBGrid1");
    // The last two columns have no caption and zero width and are passed false, keeping WKSID107
    // and SIFRAX31 out of view.
    ThemedDBGrid1->setColumns({{QStringLiteral("APP__007"), QStringLiteral("Aplikacija"), 70},
                               {QStringLiteral("USERDEF1"), QStringLiteral("Uporabnik"), 110},
                               {QStringLiteral("VAL1_107"), QStringLiteral("Tip zaklepanja"), 150},
                               {QStringLiteral("WKSID107"), QString(), 0, false},
                               {QStringLiteral("SIFRAX31"), QString(), 0, false}});
    // Column 2, the locking type, is edited through a pick list offering only LockingModeNone and
    // LockingModeNew, while the hidden combo also lists LockingModeOld.
    ThemedDBGrid1->setItemDelegateForColumn(
        2, new PickListDelegate({QStringLiteral("LockingModeNone"), QStringLiteral("LockingModeNew")}, ThemedDBGrid1));
    top->addWidget(ThemedDBGrid1, 1);
    page->addLayout(top, 1);

    auto* line = new QFrame(tabParam);
    line->setFrameShape(QFrame::HLine);
    page->addWidget(line);
    auto* strip = new QHBoxLayout;
    strip->addWidget(new QLabel(QStringLiteral("Job_queue_processes : "), tabParam));
    edJob = edit(tabParam, "edJob", {}, 80);
    btChangeJob = button(tabParam, "btChangeJob", QStringLiteral("Save (Change)"));
    strip->addWidget(edJob);
    strip->addWidget(btChangeJob);
    strip->addStretch();
    page->addLayout(strip);

    connect(btSaveParam, &QPushButton::clicked, this, &TfmLock::btSaveParamClick);
    connect(btChangeJob, &QPushButton::clicked, this, &TfmLock::btChangeJobClick);
}

// The results page holds a plain text area and a Back button.
void TfmLock::buildMemoPage() {
    tabMemo = named(new QWidget(pcList), "tabMemo");
    pcList->addTab(tabMemo, QStringLiteral("Results"));
    auto* page = new QVBoxLayout(tabMemo);
    meTmp = named(new QPlainTextEdit(tabMemo), "meTmp");
    // Wrapping is off and the vertical scroll bar is always shown, so long result lines keep their
    // layout.
    meTmp->setLineWrapMode(QPlainTextEdit::NoWrap);
    meTmp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(meTmp, 1);
    btNazaj = button(tabMemo, "btNazaj", QStringLiteral("Back"));
    auto* row = new QHBoxLayout;
    row->addWidget(btNazaj);
    row->addStretch();
    page->addLayout(row);
    connect(btNazaj, &QPushButton::clicked, this, &TfmLock::btNazajClick);
}

// Must run after the pages exist. It records the list tab as the last tab, sets captions, and
// opens on the list page. FdmUsers is created on the same osOracle session and is owned by the
// unique_ptr, which replaces any earlier instance.
void TfmLock::FormCreate() {
    p_lastTab = tabList;
    setCaptions();
    pcList->setCurrentWidget(tabList);
    FdmUsers = std::make_unique<TdmUsers>(main_.osOracle);
}

// Forwards unchanged to LockMessage::SplitLockMessage, so the parsing rules live there.
LockTypeValue TfmLock::SplitLockMessage(const QString& message) { return LockMessage::SplitLockMessage(message); }

} // namespace maintenance
