// The worksheet's layout, creation, activation, closing and key preview.
#include "sqltools/TfmWorkSheet.h"

#include "access/OracleError.h"
#include "access/Session.h"
#include "sqltools/CompileErrorQuery.h"
#include "sqltools/TSQLThread.h"
#include "sqltools/TSelectThread.h"
#include "sqltools/WorkSheetQueries.h"
#include "sqltools/WorkSheetTasks.h"
#include "ui/CodeEditor.h"
#include "ui/CommitButtons.h"
#include "ui/DataMemo.h"
#include "ui/DataSetNavigator.h"
#include "ui/MacroMenu.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sqltools {

namespace {

template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(64);
    return button;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, bool courier) {
    auto* edit = named(new QPlainTextEdit(parent), name);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (courier) {
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::Monospace);
        edit->setFont(font);
    }
    return edit;
}

constexpr int kRespHeight = 281;
constexpr int kTallScreen = 1024;
constexpr int kTallGrowth = 150;

} // namespace

TfmWorkSheet::TfmWorkSheet(workspace::Workspace& main, QWidget* parent)
    : QWidget(parent),
      keyMacro(main.mcKeys, main.mcMacro),
      main_(main) {
    setObjectName(QStringLiteral("WorkSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("SQL WorkSheet"));
    resize(860, 620);

    statements_ = std::make_unique<WorkSheetStatements>(main.osOracle);
    currDataBase = &main.osOracle;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildMenu();
    layout->setMenuBar(mmWorkSheet);

    spWork = named(new QSplitter(Qt::Vertical, this), "spWork");
    paResp = named(new QWidget(spWork), "paResp");
    auto* respLayout = new QVBoxLayout(paResp);
    respLayout->setContentsMargins(0, 0, 0, 0);
    pcResp = named(new QStackedWidget(paResp), "pcResp");
    respLayout->addWidget(pcResp);
    buildResponsePages();
    buildStatisticsPage();
    buildHistoryPage();
    buildHelpPage();
    buildProcedurePage();
    buildTablePage();
    buildSqlPanel();
    spWork->addWidget(paResp);
    spWork->addWidget(paSQL);
    spWork->setSizes({kRespHeight, 280});
    layout->addWidget(spWork, 1);

    tiCas = named(new QTimer(this), "tiCas");
    tiCas->setInterval(1000);
    tiBreak_ = new QTimer(this);
    tiBreak_->setInterval(100);
    outputClear_ = new QTimer(this);
    outputClear_->setSingleShot(true);
    outputClear_->setInterval(kOutputClearDelayMs);

    commitButtons_ = new ui::CommitButtons(btCommit, btRollback, this);
    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    sessionWork_->setStatusLabel(laSession);
    connect(sessionWork_.get(), &ui::SessionQueue::idle, this, [this] {
        emit sessionWorkFinished();
        if (closeAfterRun_ && !running_)
            close();
    });
    connectHandlers();
    connectBuilderHandlers();
    installKeyPreview();
    FormCreate();
}

TfmWorkSheet* TfmWorkSheet::create(workspace::Workspace& main) {
    auto* sheet = new TfmWorkSheet(main);
    sheet->WorkStevec = static_cast<quint32>(main.workSheetStevec);
    return sheet;
}

TfmWorkSheet::~TfmWorkSheet() {
    // The grids and memo let go of the data sets before these go.
    dbmMemo->bind(nullptr, QString());
    dbgSelect->setDataSet(nullptr);
    dbgHist->setDataSet(nullptr);
}

void TfmWorkSheet::buildMenu() {
    mmWorkSheet = named(new QMenuBar(this), "mmWorkSheet");
    const auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    const auto check = [&item](QMenu* menu, const char* name, const QString& caption, bool checked) {
        QAction* action = item(menu, name, caption);
        action->setCheckable(true);
        action->setChecked(checked);
        return action;
    };
    mmFile = named(mmWorkSheet->addMenu(QStringLiteral("&File ")), "mmFile");
    mmConnect = item(mmFile, "mmConnect", QStringLiteral("&Connect"));
    mmDisconnect = item(mmFile, "mmDisconnect", QStringLiteral("&Disconnect"));
    mmFile->addSeparator();
    Open2 = item(mmFile, "Open2", QStringLiteral("&Open"));
    Save2 = item(mmFile, "Save2", QStringLiteral("&Save"));
    SaveAs1 = item(mmFile, "SaveAs1", QStringLiteral("Save &As"));

    mmView = named(mmWorkSheet->addMenu(QStringLiteral("&View")), "mmView");
    SelectGrid1 = item(mmView, "SelectGrid1", QStringLiteral("Data"));
    mmStatisticsView = item(mmView, "mmStatisticsView", QStringLiteral("Statistics"));
    Response1 = item(mmView, "Response1", QStringLiteral("Output"));

    mmSetup = named(mmWorkSheet->addMenu(QStringLiteral("&Setup ")), "mmSetup");
    mmStatistics = check(mmSetup, "mmStatistics", QStringLiteral("Statistics Screen ON"), false);
    mmQueryAllRecords = check(mmSetup, "mmQueryAllRecords", QStringLiteral("QueryAllRecords"), false);
    mmQueryByExample = check(mmSetup, "mmQueryByExample", QStringLiteral("QueryByExample"), false);
    mmDBMS_Output = check(mmSetup, "mmDBMS_Output", QStringLiteral("DBMS_Output"), false);
    mmClearOutputON = check(mmSetup, "mmClearOutputON", QStringLiteral("Clear Output ON"), true);
    mmEchoON = check(mmSetup, "mmEchoON", QStringLiteral("Echo ON"), false);

    mmUtilities = named(mmWorkSheet->addMenu(QStringLiteral("&Utilities")), "mmUtilities");
    PrepareSelectStatement1 = item(mmUtilities, "PrepareSelectStatement1", QStringLiteral("Prepare Select Statement"));
    ExecuteFunction1 = item(mmUtilities, "ExecuteFunction1", QStringLiteral("Func/Proc/Package parameters"));
    mmStringToSql = item(mmUtilities, "mmStringToSql", QStringLiteral("Program String to SQL"));
    MakeQueryLive1 = item(mmUtilities, "MakeQueryLive1", QStringLiteral("Make Query Live"));
    LargeRBONLINE = check(mmUtilities, "LargeRBONLINE", QStringLiteral("Large RB ONLINE"), false);

    mmHistory = named(mmWorkSheet->addAction(QStringLiteral("&History ")), "mmHistory");
    Help1 = named(mmWorkSheet->addAction(QStringLiteral("&Help ")), "Help1");
    Exit1 = named(mmWorkSheet->addAction(QStringLiteral("&Exit")), "Exit1");
}

void TfmWorkSheet::buildResponsePages() {
    TabRespGrid = named(new QWidget(pcResp), "TabRespGrid");
    auto* grid = new QVBoxLayout(TabRespGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* gridTop = new QHBoxLayout;
    dbgSelect = named(new ui::TThemedDBGrid(TabRespGrid), "dbgSelect");
    dbgSelect->setToolTip(QStringLiteral("DblClick-Show/Load Blob"));
    dbgSelect->setAllowTitleClick(true);
    spConvertToAscii = speedButton(TabRespGrid, "spConvertToAscii", QStringLiteral("Text"),
                                   QStringLiteral("Convert select results into string"));
    spConvertToAscii->setMinimumWidth(0);
    gridTop->addWidget(dbgSelect, 1);
    gridTop->addWidget(spConvertToAscii, 0, Qt::AlignTop);
    grid->addLayout(gridTop, 1);
    dbmMemo = named(new ui::DataMemo(TabRespGrid), "dbmMemo");
    dbmMemo->setFixedHeight(46);
    dbmMemo->hide();
    grid->addWidget(dbmMemo);
    pcResp->addWidget(TabRespGrid);

    TabRespSQL = named(new QWidget(pcResp), "TabRespSQL");
    auto* sql = new QHBoxLayout(TabRespSQL);
    sql->setContentsMargins(0, 0, 0, 0);
    meRespSQL = memo(TabRespSQL, "meRespSQL", true);
    spClear = speedButton(TabRespSQL, "spClear", QStringLiteral("Clear"), QStringLiteral("Clear"));
    spClear->setMinimumWidth(0);
    sql->addWidget(meRespSQL, 1);
    sql->addWidget(spClear, 0, Qt::AlignTop);
    pcResp->addWidget(TabRespSQL);

    TabRespError = named(new QWidget(pcResp), "TabRespError");
    auto* error = new QVBoxLayout(TabRespError);
    error->setContentsMargins(0, 0, 0, 0);
    meRespError = memo(TabRespError, "meRespError", true);
    meRespError->setStyleSheet(QStringLiteral("QPlainTextEdit { color: maroon; }"));
    error->addWidget(meRespError);
    pcResp->addWidget(TabRespError);

    tabExplain = named(new QWidget(pcResp), "tabExplain");
    auto* explain = new QVBoxLayout(tabExplain);
    explain->setContentsMargins(0, 0, 0, 0);
    meExplain = memo(tabExplain, "meExplain", true);
    explain->addWidget(meExplain);
    pcResp->addWidget(tabExplain);
}

void TfmWorkSheet::buildStatisticsPage() {
    tabSesStat = named(new QWidget(pcResp), "tabSesStat");
    auto* page = new QGridLayout(tabSesStat);
    laStatistics = named(new QLabel(QStringLiteral("STATISTICS:"), tabSesStat), "laStatistics");
    QFont bold = laStatistics->font();
    bold.setBold(true);
    laStatistics->setFont(bold);
    page->addWidget(laStatistics, 0, 0, 1, 2);
    const auto figure = [&](int row, const char* titleName, const QString& title, const char* name, QLabel*& titleLabel) {
        titleLabel = named(new QLabel(title, tabSesStat), titleName);
        auto* value = named(new QLabel(QStringLiteral("0"), tabSesStat), name);
        value->setMinimumWidth(120);
        value->setStyleSheet(QStringLiteral("color: navy"));
        page->addWidget(titleLabel, row, 0);
        page->addWidget(value, row, 1);
        return value;
    };
    laBlocks = figure(1, "laBlocksTitle", QStringLiteral(" Block gets :"), "laBlocks", laBlocksTitle);
    laConsGets = figure(2, "laConsGetsTitle", QStringLiteral("Consistent gets:"), "laConsGets", laConsGetsTitle);
    laPhReads = figure(3, "laPhReadsTitle", QStringLiteral("Physical reads:"), "laPhReads", laPhReadsTitle);
    laConsChanges = figure(4, "laConsChangesTitle", QStringLiteral("Consistent changes:"), "laConsChanges", laConsChangesTitle);
    laBlockChanges = figure(5, "laBlockChangesTitle", QStringLiteral("Block changes:"), "laBlockChanges", laBlockChangesTitle);
    page->setColumnStretch(2, 1);
    page->setRowStretch(6, 1);
    pcResp->addWidget(tabSesStat);
}

void TfmWorkSheet::buildHistoryPage() {
    tabHist = named(new QWidget(pcResp), "tabHist");
    auto* page = new QVBoxLayout(tabHist);
    page->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    spRefreshHist = speedButton(tabHist, "spRefreshHist", QStringLiteral("Refresh"), QStringLiteral("Refresh History"));
    spUpdateHist = speedButton(tabHist, "spUpdateHist", QStringLiteral("Update"), QStringLiteral("Update Current  History Sentence"));
    spDeleteHist = speedButton(tabHist, "spDeleteHist", QStringLiteral("Delete"), QStringLiteral("Delete Last History Sentence"));
    laOwner = named(new QLabel(QStringLiteral("Owner:"), tabHist), "laOwner");
    edOwner = named(new QLineEdit(tabHist), "edOwner");
    edOwner->setMaximumWidth(160);
    connect(edOwner, &QLineEdit::textEdited, edOwner, [this](const QString& text) {
        const int cursor = edOwner->cursorPosition();
        edOwner->setText(text.toUpper());
        edOwner->setCursorPosition(cursor);
    });
    for (QWidget* w : std::initializer_list<QWidget*>{spRefreshHist, spUpdateHist, spDeleteHist, laOwner, edOwner})
        bar->addWidget(w);
    bar->addStretch();
    page->addLayout(bar);
    dbgHist = named(new ui::TThemedDBGrid(tabHist), "dbgHist");
    dbgHist->setRowSelect(true);
    dbgHist->setReadOnly(true);
    dbgHist->setColumns({{QStringLiteral("SQL"), QStringLiteral("SQL"), 760}});
    page->addWidget(dbgHist, 1);
    pcResp->addWidget(tabHist);
}

void TfmWorkSheet::buildSqlPanel() {
    paSQL = named(new QWidget(spWork), "paSQL");
    auto* panel = new QVBoxLayout(paSQL);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* middle = new QHBoxLayout;
    paSQLLeft = named(new QWidget(paSQL), "paSQLLeft");
    auto* left = new QVBoxLayout(paSQLLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(1);
    spExe = speedButton(paSQLLeft, "spExe", QStringLiteral("Execute"), QStringLiteral("Execute"));
    spExe->setCheckable(true);
    spExe->setStyleSheet(QStringLiteral("QToolButton:checked { color: red; font-weight: bold; }"));
    spBack = speedButton(paSQLLeft, "spBack", QStringLiteral("Previous"), QStringLiteral("Previous"));
    spNext = speedButton(paSQLLeft, "spNext", QStringLiteral("Next"), QStringLiteral("Next"));
    spClearMemo = speedButton(paSQLLeft, "spClearMemo", QStringLiteral("Clear"), QStringLiteral("Clear"));
    spExplain = speedButton(paSQLLeft, "spExplain", QStringLiteral("Explain"), QStringLiteral("Explain"));
    btLive = speedButton(paSQLLeft, "btLive", QStringLiteral("Live"), QStringLiteral("Make Query Live"));
    spSaveHist = speedButton(paSQLLeft, "spSaveHist", QStringLiteral("Save"), QStringLiteral("Save command to history"));
    for (QToolButton* b : {spExe, spBack, spNext, spClearMemo, spExplain, btLive, spSaveHist})
        left->addWidget(b);
    left->addStretch();
    meWork = named(new ui::CodeEditor(paSQL), "meWork");
    meWork->setCaretForegroundColor(Qt::red);
    meWork->setContextMenuPolicy(Qt::CustomContextMenu);
    pmWorkMacros = named(new QMenu(this), "pmWorkMacros");
    middle->addWidget(paSQLLeft);
    middle->addWidget(meWork, 1);
    panel->addLayout(middle, 1);

    paRespBottom = named(new QWidget(paSQL), "paRespBottom");
    auto* bottom = new QHBoxLayout(paRespBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    laNazivCas = named(new QLabel(QStringLiteral("Time:"), paRespBottom), "laNazivCas");
    laTime = named(new QLabel(paRespBottom), "laTime");
    laTime->setMinimumWidth(110);
    laSession = named(new QLabel(paRespBottom), "laSession");
    btCommit = named(new QPushButton(QStringLiteral("&Commit"), paRespBottom), "btCommit");
    btCommit->setDefault(true);
    btCommit->setEnabled(false);
    btRollback = named(new QPushButton(QStringLiteral("&Rollback"), paRespBottom), "btRollback");
    btRollback->setEnabled(false);
    oNavigator = named(new ui::DataSetNavigator(paRespBottom), "oNavigator");
    oNavigator->setModel(dbgSelect->dataModel());
    showNavigatorButtons(false);
    bottom->addWidget(laNazivCas);
    bottom->addWidget(laTime);
    bottom->addWidget(laSession);
    bottom->addStretch();
    bottom->addWidget(btCommit);
    bottom->addWidget(btRollback);
    bottom->addWidget(oNavigator);
    panel->addWidget(paRespBottom);
}

void TfmWorkSheet::showNavigatorButtons(bool queryByExample) {
    using Button = ui::DataSetNavigator::Button;
    QList<Button> buttons{Button::Insert, Button::Delete, Button::Edit, Button::Cancel, Button::Refresh};
    if (queryByExample)
        buttons << Button::EnterQuery << Button::ExecuteQuery;
    // As wide as its buttons: a fixed width would hide some behind the tool bar's extension.
    oNavigator->setVisibleButtons(buttons);
}

void TfmWorkSheet::FormCreate() {
    currDataBase = &main_.osOracle;
    if (main_.dialogs().screenSize().height() >= kTallScreen) {
        resize(width(), height() + kTallGrowth);
        spWork->setSizes({kRespHeight + kTallGrowth, 280});
    }
    pTipkaF9 = false;
    setCaptions();
    ui::preberiMacroTipke(main_, this, pmWorkMacros, [this](QAction* item) { pmWorkMacrosClick(item); });
    meWork->clear();
    edOwner->setText(main_.connUser);
    edUserTabela->setText(main_.currOwner);
    keyMacro.currNow.reset();
    sCaption = windowTitle();
    laTime->clear();
    pcResp->setCurrentWidget(TabRespError);
    ring.clear();
    sUserCaption = sCaption + QStringLiteral("  (") + main_.connUser + u'@' + main_.connServer + u')';
    setWindowTitle(sUserCaption);
    setToolTip(sUserCaption);
    ++main_.datasetStevec;
    tmpDataBase = std::make_unique<dbaccess::Session>(main_.environment());
    tmpDataBaseName = QStringLiteral("ORA_TMP") + QString::number(main_.datasetStevec);
    enableCommitButtons(false);
    dlgOpen.initialFolder = main_.CurrentEditInitDir;
    dlgSave.initialFolder = main_.CurrentEditInitDir;
    dlgOpen.defaultExtension = QStringLiteral("sql");
    dlgSave.defaultExtension = QStringLiteral("sql");
    dlgOpen.filter = QStringLiteral("SQL files (*.sql)|*.sql|All files|*.*");
    dlgSave.filter = dlgOpen.filter;
    lastKeyIgnore = false;
    compileErrorQuery = buildCompileErrorQuery(main_.ORACLEVersion);
    statements().quError.setSql(compileErrorQuery);
    // The history, server output and session id are read on a worker: the main session may be
    // busy with another window's statement.
    mmDBMS_Output->setChecked(true);
    const QString owner = edOwner->text().toUpper();
    auto opening = std::make_shared<WorkSheetTasks::Opening>();
    postSessionWork([this, opening, owner] { *opening = WorkSheetTasks::open(statements(), owner); },
                    [this, opening] {
                        showHistory(opening->history);
                        ORACLESid = opening->sid;
                    });
    commitButtons_->setTarget(currDataBase, {&statements().quDynWork});
    // Another window's open work on the main session does not enable this window's buttons.
    commitButtons_->setOwnership([this] { return ownsSessionWork(); },
                                 [this] {
                                     if (currDataBase == &main_.osOracle)
                                         main_.mainTransaction.settle();
                                 });
    // Another window's answer (a shared transaction, the main window's Connect) settled this
    // window's work too.
    connect(&main_.mainTransaction, &workspace::MainTransaction::settled, this, [this](const QList<QObject*>& former) {
        if (currDataBase == &main_.osOracle && former.contains(this))
            commitButtons_->enableCommitButtons(false);
    });
    commitButtons_->followTransaction();
    rememberLogonDatabase();
    // The character sets of the output memo (238, 204, 255) choose Windows code pages; the memo
    // holds Unicode, so there is nothing to choose.
    main_.addTransactionProbe(this, [this](const QString& ime) { return jeVTransakciji(ime); });
}

void TfmWorkSheet::findSessionId() {
    auto sid = std::make_shared<int>(-1);
    postSessionWork([this, sid] { *sid = WorkSheetTasks::sessionId(statements()); }, [this, sid] { ORACLESid = *sid; });
}

bool TfmWorkSheet::sessionWorkIdle() const {
    return sessionWork_->isIdle();
}

void TfmWorkSheet::postSessionWork(std::function<void()> work, std::function<void()> done,
                                   std::function<void(const dbaccess::OracleError&)> failed) {
    if (!failed)
        failed = [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); };
    sessionWork_->post(*currDataBase, std::move(work), std::move(done), std::move(failed));
}

bool TfmWorkSheet::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !activationPending_) {
        activationPending_ = true;
        QTimer::singleShot(0, this, [this] {
            activationPending_ = false;
            FormActivate();
        });
    }
    return QWidget::event(e);
}

void TfmWorkSheet::FormActivate() {
    LargeRBONLINE->setChecked(main_.mmActivateLargeRB.isChecked());
    meWork->setFocus();
}

bool TfmWorkSheet::jeVTransakciji(const QString& ime) const {
    return btCommit->isEnabled() && currDataBase && logonDatabase_.toUpper() == ime.toUpper();
}

void TfmWorkSheet::rememberLogonDatabase() {
    logonDatabase_ = currDataBase ? currDataBase->logonDatabase() : QString();
}

void TfmWorkSheet::closeEvent(QCloseEvent* e) {
    if (running_) {
        // The run is broken and the window closes when its completion has come back.
        e->ignore();
        closeAfterRun_ = true;
        control_.request(*currDataBase);
        tiBreak_->start();
        return;
    }
    if (!sessionWork_->isIdle()) {
        // Queued work uses the window's statements: the window closes once it has ended.
        e->ignore();
        closeAfterRun_ = true;
        return;
    }
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QWidget::closeEvent(e);
}

void TfmWorkSheet::FormClose() {
    if (main_.workSheetStevec == static_cast<int>(WorkStevec))
        --main_.workSheetStevec;
    if (!currDataBase)
        return;
    try {
        // Only work this window made is asked about; another window's stays that window's.
        if (hasOwnWork())
            askCommit();
        if (currDataBase != &main_.osOracle && currDataBase->isConnected())
            currDataBase->logoff();
    } catch (const dbaccess::OracleError&) {
        ui::showError(main_.dialogs(), nizCloseForm);
    }
}

bool TfmWorkSheet::askCommit() {
    platform::MessageRequest request;
    request.text = nizComCur;
    // One transaction holds the work of every window whose statements ran on the main session:
    // the answer settles theirs too, so the question names them.
    const QStringList others =
        currDataBase == &main_.osOracle ? main_.mainTransaction.otherHolders(this) : QStringList();
    if (!others.isEmpty())
        request.text += QStringLiteral("\n\n")
            + (main_.currLanguage == QStringLiteral("SLO") ? QStringLiteral("Transakcija vsebuje tudi delo oken: ")
                                                          : QStringLiteral("The transaction also holds the work of: "))
            + others.join(QStringLiteral(", "));
    request.kind = platform::MessageKind::Confirmation;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    const bool yes = main_.dialogs().programMessage(request, main_.currLanguage) == platform::DialogResult::Yes;
    if (yes)
        commitButtons_->commit();
    else
        commitButtons_->rollback();
    return yes;
}

void TfmWorkSheet::installKeyPreview() {
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TfmWorkSheet::eventFilter(QObject* watched, QEvent* e) {
    // Its own list closing gives the box its focus back: that is no new entry.
    if (watched == cbTabela && e->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        cbTabelaEnter();
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease && e->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    // The window previews an event once, where it is delivered first: at the focus widget (or
    // the editor, which takes keys sent to it without focus). Parents that see it again because
    // the receiver left it are not its first receiver.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || (widget != QApplication::focusWidget() && widget != meWork))
        return QWidget::eventFilter(watched, e);
    const bool inEditor = widget == meWork || meWork->isAncestorOf(widget);
    if (e->type() == QEvent::ShortcutOverride) {
        // Ctrl keys the window handles are not the editor's own shortcuts.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_P
                || key->key() == Qt::Key_N || key->key() == Qt::Key_D || key->key() == Qt::Key_T)) {
            e->accept();
            return true;
        }
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
        if (inEditor) {
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
            if (modifiers == Qt::ControlModifier && (key->key() == Qt::Key_D || key->key() == Qt::Key_T))
                return true;   // acted on at the release
            if (key->text().size() == 1 && key->text()[0].isPrint() && modifiers == Qt::NoModifier)
                return meWorkKeyPress(key->text()[0]);
        }
        return false;
    }
    // A key held down repeats as pairs of release and press; only the real release counts.
    if (key->isAutoRepeat())
        return false;
    const bool swallowed = FormKeyUp(key->key(), key->modifiers());
    if (inEditor)
        meWorkKeyUp(key->key(), key->modifiers());
    return swallowed;
}

} // namespace sqltools
