// The script window's creation, layout, activation (the automatic mode) and closing.
#include "deployment/TfmScript.h"

#include "access/OracleError.h"
#include "deployment/ScriptListEdits.h"
#include "deployment/WindowParts.h"
#include "platform/WindowsPath.h"
#include "ui/CodeEditor.h"
#include "ui/CodeEditorToolBar.h"
#include "ui/LargeRollbackClick.h"
#include "ui/SessionQueue.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace deployment {

using parts::forceUpperCase;
using parts::named;

namespace {

// Makes a named, auto-raised tool button with the given text; the caller places it in a layout.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Every data member that talks to the database is built on the same session, main.osOracle. The
// widgets are built first, then the timers and the session queue. FormCreate comes last, because
// its opening reads are posted to queue_.
TfmScript::TfmScript(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent),
      loader(main.osOracle),
      executor(main.osOracle),
      quSkripte(main.osOracle),
      quFind(main.osOracle),
      store(main.osOracle),
      main_(main) {
    setObjectName(QStringLiteral("fmScript"));
    // The window deletes itself once a close is accepted, so the destructor follows an accepted
    // closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    resize(900, 640);

    auto* layout = new QVBoxLayout(this);
    buildTop();
    // buildTop does not return its tool panel, so the panel is found by object name; this works
    // only after buildTop has run.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("paTools")));
    layout->addWidget(paGlava);
    pcExec = named(new QStackedWidget(this), "pcExec");
    // The empty page stands first in the stack, and FormCreate shows it at the start.
    tabEmpty = named(new QWidget(pcExec), "tabEmpty");
    pcExec->addWidget(tabEmpty);
    buildFilePage();
    buildExecPage();
    buildDeletePage();
    buildSearchPage();
    buildStatPage();
    layout->addWidget(pcExec, 1);

    // A one-second single shot: the automatic paths start it, and its timeout closes the window.
    tiClose = named(new QTimer(this), "tiClose");
    tiClose->setSingleShot(true);
    tiClose->setInterval(1000);
    connect(tiClose, &QTimer::timeout, this, &TfmScript::tiCloseTimer);

    // queue_ is a raw pointer owned here and deleted first in the destructor; its status appears
    // in laSession.
    queue_ = new ui::SessionQueue(*this, main_);
    queue_->setStatusLabel(laSession);
    progressTimer_ = named(new QTimer(this), "tiProgress");
    // While this timer runs, showProgress is called every kProgressMs milliseconds.
    progressTimer_->setInterval(kProgressMs);
    connect(progressTimer_, &QTimer::timeout, this, &TfmScript::showProgress);

    FormCreate();
}

// Data members such as quSkripte are destroyed before the QDialog base deletes the child widgets.
// Everything that links the widgets to those members is therefore cut here first.
TfmScript::~TfmScript() {
    // A run still under way is broken and waited for: its worker uses the data sets below.
    delete queue_;
    // No focus change while the widgets go may reach the data sets, which have gone already.
    meLong->removeEventFilter(this);
    // The grids let go of the data sets before these go.
    dbgSkripte->setDataSet(nullptr);
    dbgSearch->setDataSet(nullptr);
}

// Builds the tool row and the header, then wires every button. Most clicks that need the session
// go through connectClick or admitClick.
void TfmScript::buildTop() {
    auto* tools = named(new QWidget(this), "paTools");
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    tbOpenF = toolButton(tools, "tbOpenF", QStringLiteral("Open"));
    tbRun = toolButton(tools, "tbRun", QStringLiteral("Run"));
    tbSearch = toolButton(tools, "tbSearch", QStringLiteral("Search"));
    tbStat = toolButton(tools, "tbStat", QStringLiteral("Statistics"));
    tbLargeRB = toolButton(tools, "tbLargeRB", QStringLiteral("RB"));
    tbLargeRB->setCheckable(true);
    ToolButton2 = toolButton(tools, "ToolButton2", QStringLiteral("Errors"));
    tbDeleteMore = toolButton(tools, "tbDeleteMore", QStringLiteral("Delete scripts"));
    tbExit = toolButton(tools, "tbExit", QStringLiteral("Exit"));
    laLastVersion = named(new QLabel(QStringLiteral("Last version:"), tools), "laLastVersion");
    laVerzija = named(new QLabel(tools), "laVerzija");
    laVerzija->setStyleSheet(QStringLiteral("color: olive"));
    laSession = named(new QLabel(tools), "laSession");
    for (QToolButton* b : {tbOpenF, tbRun, tbSearch, tbStat, tbLargeRB, ToolButton2, tbDeleteMore, tbExit})
        row->addWidget(b);
    row->addWidget(laSession);
    row->addStretch();
    row->addWidget(laLastVersion);
    row->addWidget(laVerzija);

    paGlava = named(new QWidget(this), "paGlava");
    auto* head = new QHBoxLayout(paGlava);
    head->setContentsMargins(0, 0, 0, 0);
    laSkripta = named(new QLabel(QStringLiteral("ACTIVE SCRIPT:"), paGlava), "laSkripta");
    laSkripta->setStyleSheet(QStringLiteral("color: red"));
    cbAllScripts = named(new QComboBox(paGlava), "cbAllScripts");
    cbAllScripts->setEditable(true);
    cbAllScripts->setMaxVisibleItems(25);
    cbAllScripts->setMinimumWidth(220);
    // Editable, but typed text is never added as an item, and letters are forced to upper case.
    cbAllScripts->setInsertPolicy(QComboBox::NoInsert);
    forceUpperCase(cbAllScripts->lineEdit());
    // The filter watches both the combo and its line edit, so the Delete key is caught wherever
    // the focus sits.
    cbAllScripts->installEventFilter(this);
    cbAllScripts->lineEdit()->installEventFilter(this);
    pmScripts = named(new QMenu(cbAllScripts), "pmScripts");
    pmScripts->addAction(QStringLiteral("Delete"), this, &TfmScript::pmDeleteClick);
    // The line edit's own context menu gives way to pmScripts, popped up at the click point in
    // screen coordinates.
    cbAllScripts->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cbAllScripts->lineEdit(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmScripts->popup(cbAllScripts->lineEdit()->mapToGlobal(at)); });
    Label5 = named(new QLabel(QStringLiteral("Type: "), paGlava), "Label5");
    cbStat = named(new QComboBox(paGlava), "cbStat");
    cbStat->setEditable(true);
    cbStat->setInsertPolicy(QComboBox::NoInsert);
    cbStat->setMinimumWidth(150);
    edFilter = named(new QLineEdit(paGlava), "edFilter");
    edNapaka = named(new QLineEdit(paGlava), "edNapaka");
    forceUpperCase(edNapaka);
    // spFltScript and btRefresh share a caption. btRefresh stays hidden and is reached only
    // through Enter in the filter edits.
    spFltScript = named(new QPushButton(QStringLiteral("Refresh"), paGlava), "spFltScript");
    spFltScript->setToolTip(QStringLiteral("Izberi skripte"));
    spFltScript->setAutoDefault(false);
    btRefresh = named(new QPushButton(QStringLiteral("Refresh"), paGlava), "btRefresh");
    btRefresh->setAutoDefault(false);
    btRefresh->hide();
    head->addWidget(laSkripta);
    head->addWidget(cbAllScripts);
    head->addWidget(Label5);
    head->addWidget(cbStat);
    laFilter = named(new QLabel(QStringLiteral("Filter:"), paGlava), "laFilter");
    laFltErr = named(new QLabel(QStringLiteral("Filt./Error:"), paGlava), "laFltErr");
    head->addWidget(laFilter);
    head->addWidget(edFilter);
    head->addWidget(laFltErr);
    head->addWidget(edNapaka);
    head->addWidget(spFltScript);
    head->addWidget(btRefresh);
    head->addStretch();

    // A click that needs the session asks first whether to wait for the window that holds it.
    connect(tbOpenF, &QToolButton::clicked, this, &TfmScript::tbOpenFClick);
    connectClick(tbRun, &QToolButton::clicked, [this] { tbRunClick(); });
    connect(tbSearch, &QToolButton::clicked, this, [this] {
        // The page reads only when it has not searched yet.
        if (quFind.isOpen() || admitClick())
            tbSearchClick();
    });
    // A statistics grid whose first cell already holds text is shown again without asking the
    // session queue.
    connect(tbStat, &QToolButton::clicked, this, [this] {
        const QTableWidgetItem* first = sgStat->item(0, 0);
        if ((first && !first->text().isEmpty()) || admitClick())
            tbStatClick();
    });
    connect(ToolButton2, &QToolButton::clicked, this, &TfmScript::ToolButton2Click);
    connectClick(tbDeleteMore, &QToolButton::clicked, [this] { tbDeleteMoreClick(); });
    connect(tbExit, &QToolButton::clicked, this, &QWidget::close);
    connect(tbLargeRB, &QToolButton::clicked, this, [this] {
        // The button follows the tick once the switch's outcome is back.
        ui::switchLargeRollbackSegment(*queue_, main_, [this] { tbLargeRB->setChecked(main_.mmActivateLargeRB.isChecked()); });
        // Until that outcome arrives, the button shows the tick as it stands, undoing the toggle
        // that the click itself made.
        tbLargeRB->setChecked(main_.mmActivateLargeRB.isChecked());
    });
    connectClick(btRefresh, &QPushButton::clicked, [this] { btRefreshClick(); });
    // The hidden default button: Enter in the filter edits refreshes the statement list.
    for (QLineEdit* edit : {edFilter, edNapaka})
        connect(edit, &QLineEdit::returnPressed, btRefresh, &QPushButton::click);
    connectClick(spFltScript, &QPushButton::clicked, [this] { spFltScriptClick(); });
    connectClick(cbAllScripts, &QComboBox::textActivated, [this] { cbAllScriptsClick(); });
    // textEdited fires only for typing, not for text set in code or picked from the list.
    connect(cbAllScripts->lineEdit(), &QLineEdit::textEdited, this, &TfmScript::cbAllScriptsChange);
    connectClick(cbStat, &QComboBox::textActivated, [this] { cbShowTypeChange(); });
}

// The file page holds the script name and folder edits, the Put and Save buttons, the large
// rollback status, and the script editor with its toolbar.
void TfmScript::buildFilePage() {
    tabOpenFile = named(new QWidget(pcExec), "tabOpenFile");
    auto* page = new QVBoxLayout(tabOpenFile);
    auto* row = new QHBoxLayout;
    edSkripta = named(new QLineEdit(tabOpenFile), "edSkripta");
    forceUpperCase(edSkripta);
    // FormCreate replaces this default folder with currentScriptDir.
    edDir = named(new QLineEdit(QStringLiteral("C:\\SQL\\TRIG"), tabOpenFile), "edDir");
    forceUpperCase(edDir);
    btOpenFile = named(new QPushButton(QStringLiteral("."), tabOpenFile), "btOpenFile");
    btScriptPut = named(new QPushButton(QStringLiteral("&Put into Table"), tabOpenFile), "btScriptPut");
    btScriptPut->setEnabled(false);
    btSaveScript = named(new QPushButton(QStringLiteral("&Save Script"), tabOpenFile), "btSaveScript");
    btSaveScript->setEnabled(false);
    laLargeRBStat = named(new QLabel(tabOpenFile), "laLargeRBStat");
    laLargeRBStat->setStyleSheet(QStringLiteral("color: red"));
    for (QPushButton* b : {btOpenFile, btScriptPut, btSaveScript})
        b->setAutoDefault(false);
    laSkriptName = named(new QLabel(QStringLiteral("Script:"), tabOpenFile), "laSkriptName");
    row->addWidget(laSkriptName);
    row->addWidget(edSkripta);
    row->addWidget(named(new QLabel(QStringLiteral("Dir:"), tabOpenFile), "laDir"));
    row->addWidget(edDir);
    row->addWidget(btOpenFile);
    row->addWidget(btScriptPut);
    row->addWidget(named(new QLabel(QStringLiteral("LARGERB:"), tabOpenFile), "laLargeRB"));
    row->addWidget(laLargeRBStat);
    row->addWidget(btSaveScript);
    page->addLayout(row);
    meVse = named(new ui::CodeEditor(tabOpenFile), "meVse");
    tbVse = named(new ui::CodeEditorToolBar(*meVse, main_.dialogs()), "tbVse");
    page->addWidget(tbVse);
    page->addWidget(meVse, 1);
    pcExec->addWidget(tabOpenFile);

    // The filter pairs a description with a pattern, separated by |.
    odOpenScript.defaultExtension = QStringLiteral("sql");
    odOpenScript.initialFolder = QStringLiteral("c:\\sql");
    odOpenScript.filter = QStringLiteral("Scripts (*.sql)|*.sql|All files|*.*");

    connect(btOpenFile, &QPushButton::clicked, this, &TfmScript::btOpenFileClick);
    connect(btSaveScript, &QPushButton::clicked, this, &TfmScript::btSaveScriptClick);
    // Put needs the session. The button is disabled during the load so a second click cannot start
    // another load, and it comes back whatever the outcome.
    connect(btScriptPut, &QPushButton::clicked, this, [this] {
        if (!admitClick())
            return;
        btScriptPut->setEnabled(false);
        btScriptPutClick([this](bool) {
            btScriptPut->setEnabled(true);
            // The button carries a modal result: pressed in a modally shown window, it closes it.
            if (isModal() && isVisible())
                accept();
        });
    });
    connect(meVse, &ui::CodeEditor::textChanged, this, &TfmScript::meVseChange);
    connect(edSkripta, &QLineEdit::editingFinished, this, &TfmScript::edSkriptaExit);
    connect(edDir, &QLineEdit::textChanged, this, &TfmScript::edDirChange);
}

// Builds the run page: the run controls, a hidden status panel, the statement grid on the left,
// and the statement and error texts on the right.
void TfmScript::buildExecPage() {
    tabExec = named(new QWidget(pcExec), "tabExec");
    auto* page = new QVBoxLayout(tabExec);
    auto* top = new QHBoxLayout;
    spExecOne = named(new QPushButton(QStringLiteral("1"), tabExec), "spExecOne");
    spExecAllScript = named(new QPushButton(QStringLiteral("All"), tabExec), "spExecAllScript");
    cbStopOnError = named(new QCheckBox(QStringLiteral("Break on error"), tabExec), "cbStopOnError");
    // Break on error and Mess start ticked; Thread starts unticked.
    cbStopOnError->setChecked(true);
    cbThread = named(new QCheckBox(QStringLiteral("Thread"), tabExec), "cbThread");
    cbMess = named(new QCheckBox(QStringLiteral("Mess"), tabExec), "cbMess");
    cbMess->setChecked(true);
    btStop = named(new QPushButton(QStringLiteral("&Stop"), tabExec), "btStop");
    btStop->setEnabled(false);
    btCommit = named(new QPushButton(QStringLiteral("&Commit"), tabExec), "btCommit");
    btCommit->setEnabled(false);
    btRollback = named(new QPushButton(QStringLiteral("&Rollback"), tabExec), "btRollback");
    btRollback->setEnabled(false);
    sbNeizvedeno = named(new QPushButton(QStringLiteral("N"), tabExec), "sbNeizvedeno");
    spDelete = named(new QPushButton(QStringLiteral("D"), tabExec), "spDelete");
    spDeleteAll = named(new QPushButton(QStringLiteral("Del"), tabExec), "spDeleteAll");
    cbShowType = named(new QComboBox(tabExec), "cbShowType");
    cbShowType->setEditable(true);
    cbShowType->setInsertPolicy(QComboBox::NoInsert);
    cbShowType->setMinimumWidth(150);
    for (QPushButton* b : {spExecOne, spExecAllScript, btStop, btCommit, btRollback, sbNeizvedeno, spDelete, spDeleteAll})
        b->setAutoDefault(false);
    for (QWidget* w : std::initializer_list<QWidget*>{spExecOne, spExecAllScript, cbStopOnError, cbThread, cbMess, btStop,
                                                      btCommit, btRollback, sbNeizvedeno, spDelete, spDeleteAll})
        top->addWidget(w);
    LabelType = named(new QLabel(QStringLiteral("Type:"), tabExec), "LabelType");
    top->addWidget(LabelType);
    top->addWidget(cbShowType);
    top->addStretch();
    page->addLayout(top);

    paStat = named(new QWidget(tabExec), "paStat");
    auto* stat = new QHBoxLayout(paStat);
    laCurrent = named(new QLabel(paStat), "laCurrent");
    laStevec = named(new QLabel(paStat), "laStevec");
    laSkriptNumber = named(new QLabel(paStat), "laSkriptNumber");
    laErrors = named(new QLabel(paStat), "laErrors");
    laCurrentTitle = named(new QLabel(QStringLiteral("Current :"), paStat), "laCurrentTitle");
    laStevecTitle = named(new QLabel(QStringLiteral("To execute:"), paStat), "laStevecTitle");
    Label1 = named(new QLabel(QStringLiteral("Script number:"), paStat), "Label1");
    laError = named(new QLabel(QStringLiteral("Errors:"), paStat), "laError");
    for (QLabel* label : {laCurrentTitle, laCurrent, laStevecTitle, laStevec, Label1, laSkriptNumber, laError, laErrors})
        stat->addWidget(label);
    stat->addStretch();
    paStat->hide();
    page->addWidget(paStat);

    auto* body = new QHBoxLayout;
    dbgSkripte = named(new ui::TThemedDBGrid(tabExec), "dbgSkripte");
    dbgSkripte->setDataSet(&quSkripte);
    // Each column gives a field, its title and its width in pixels.
    dbgSkripte->setColumns({{QStringLiteral("SCRIPT_COUNTER"), QStringLiteral("COUNTER"), 70},
                            {QStringLiteral("SCRIPT_STAT"), QStringLiteral("Stat"), 40}});
    // Whole rows are selected, several at a time, and nothing is edited in the grid itself.
    dbgSkripte->setRowSelect(true);
    dbgSkripte->setMultiSelect(true);
    dbgSkripte->setReadOnly(true);
    dbgSkripte->setMaximumWidth(200);
    auto* texts = new QVBoxLayout;
    meLong = named(new ui::CodeEditor(tabExec), "meLong");
    meTekocaSkripta = named(new QPlainTextEdit(tabExec), "meTekocaSkripta");
    meTekocaSkripta->setReadOnly(true);
    meTekocaSkripta->hide();
    dbmError = named(new QPlainTextEdit(tabExec), "dbmError");
    dbmError->setReadOnly(true);
    dbmError->setMaximumHeight(90);
    texts->addWidget(meLong, 1);
    texts->addWidget(meTekocaSkripta, 1);
    texts->addWidget(dbmError);
    body->addWidget(dbgSkripte);
    body->addLayout(texts, 1);
    page->addLayout(body, 1);
    pcExec->addWidget(tabExec);

    connect(spExecOne, &QPushButton::clicked, this, &TfmScript::spExecOneClick);
    connectClick(spExecAllScript, &QPushButton::clicked, [this] { spExecAllScriptClick(); });
    connect(btStop, &QPushButton::clicked, this, &TfmScript::btStopClick);
    // Commit is refused while other windows' work is open, and it also needs the session queue's
    // admission.
    connect(btCommit, &QPushButton::clicked, this, [this] {
        if (!otherWindowsWorkOpen() && admitClick())
            btCommitClick();
    });
    connect(btRollback, &QPushButton::clicked, this, &TfmScript::btRollbackClick);
    connectClick(sbNeizvedeno, &QPushButton::clicked, [this] { sbNeizvedenoClick(); });
    connectClick(spDelete, &QPushButton::clicked, [this] { spDeleteClick(); });
    connectClick(spDeleteAll, &QPushButton::clicked, [this] { spDeleteAllClick(); });
    connectClick(cbShowType, &QComboBox::textActivated, [this] { cbShowTypeChange(); });
    // A double click on a statement row does the same as the D button.
    connectClick(dbgSkripte, &QAbstractItemView::doubleClicked, [this] { spDeleteClick(); });
    // Leaving the statement memo writes a changed text into its row.
    meLong->installEventFilter(this);
    // While a run is under way, moving through the rows does not reload the shown statement.
    connect(dbgSkripte, &ui::TThemedDBGrid::currentRowChanged, this, [this] {
        if (!isRunning())
            napolniSkriptoIzTabele();
    });
}

// Resets the automatic flags, the last filter and the shown row, then shows the empty page and
// sets the captions before anything is read.
void TfmScript::FormCreate() {
    p_auto = false;
    brezVprasanja = false;
    p_zadVnosFilterSkripta.clear();
    threadNadaljuj = true;
    forgetShownRow();
    pcExec->setCurrentWidget(tabEmpty);
    setCaptions();
    // Outside "SLO" the title gains the connection: with connUser APP and connServer DB1 it ends
    // in "  (APP@DB1)".
    if (main_.currLanguage != QStringLiteral("SLO"))
        setWindowTitle(windowTitle() + QStringLiteral("  (") + main_.connUser + u'@' + main_.connServer + u')');
    edDir->setText(main_.currentScriptDir);
    // The errors window joins the program's windows on its own; until it has, there is nothing to open.
    ToolButton2->setEnabled(main_.windowOpeners.isAvailable(QStringLiteral("fmErrors")));
    laVerzija->setText(main_.GetLastVer(main_.connServer, main_.connUser));
    setupExecutor();
    // p_owner comes from main_.aliJeVecInstacijNaTrenutniInstanci for the current server; the date
    // owner flag waits for the opening reads.
    p_owner = main_.aliJeVecInstacijNaTrenutniInstanci(main_.connServer);
    p_scriptDateOwner = false;
    currFile.clear();
    // The opening reads wait for the session on a worker while another window's work holds it.
    auto opening = std::make_shared<ScriptWindowReads::Opening>();
    // The worker lambda captures the session by reference, and the large rollback name and owner
    // filter by value. Its result travels in a shared Opening to openingRead, while a session
    // error is only shown.
    queue_->post(
        main_.osOracle,
        [opening, &session = main_.osOracle, largeRB = main_.currLargeRBName, owner = ownerFilter()] {
            *opening = ScriptWindowReads::opening(session, largeRB, owner);
        },
        [this, opening] { openingRead(*opening); },
        [this](const dbaccess::OracleError& error) { showError(error.message()); });
}

// A columns error is shown and reading goes on. A scripts error is shown and the script names are
// left as they were.
void TfmScript::openingRead(const ScriptWindowReads::Opening& opening) {
    laLargeRBStat->setText(opening.largeRollbackOnline ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    p_scriptDateOwner = opening.scriptDateOwner;
    if (opening.columnsError)
        showError(opening.columnsError->message());
    if (opening.scriptsError) {
        showError(opening.scriptsError->message());
        return;
    }
    showScriptNames(opening.scripts);
}

bool TfmScript::sessionWorkIdle() const {
    return queue_->isIdle();
}

bool TfmScript::admitClick() {
    return queue_->admitClick(main_.osOracle);
}

void TfmScript::setupExecutor() {
    executor.connUser = main_.connUser;
    // The path conversion reads the environment afresh on each call.
    executor.localPath = [](const QString& path) { return platform::WindowsPath::fromEnvironment().toLocal(path); };
    // Only with currMoreInstall does the executor get a hook that passes text through
    // main_.zamenjave with SKRIPTA; otherwise the hook is left empty.
    if (main_.currMoreInstall)
        executor.installationNames = [this](const QString& text) { return main_.zamenjave(text, QStringLiteral("SKRIPTA")); };
    else
        executor.installationNames = {};
}

void TfmScript::forgetShownRow() {
    // Matches no SCRIPT_NAME followed by a counter, so the next row shown is read afresh.
    zadnjaSkripta = QStringLiteral("#-NO-ROW-#");
}

bool TfmScript::eventFilter(QObject* watched, QEvent* e) {
    // Delete on the script combo or its line edit is always consumed, even when the combo is
    // disabled or the session queue refuses the click.
    if (e->type() == QEvent::KeyPress && (watched == cbAllScripts || watched == cbAllScripts->lineEdit())
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        if (cbAllScripts->isEnabled() && admitClick())
            cbAllScriptsKeyDown();
        return true;   // the key deletes a script, never a character
    }
    // Losing focus in meLong writes its text back. The event is still passed on, so the focus
    // change itself goes ahead.
    if (watched == meLong && e->type() == QEvent::FocusOut)
        meLongExit();
    return QDialog::eventFilter(watched, e);
}

bool TfmScript::event(QEvent* e) {
    // The automatic step may show boxes and run a whole script: never inside the activation event.
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return QDialog::event(e);
}

void TfmScript::FormActivate() {
    // Every activation clears the error flag and brings the rollback button back in line with the
    // menu tick.
    p_napaka = false;
    tbLargeRB->setChecked(main_.mmActivateLargeRB.isChecked());
    // The automatic step runs at most once per window, on the first activation with p_auto set.
    // Later activations only refill the statement from the table.
    if (p_auto && !autoStepDone_) {
        autoStepDone_ = true;
        // Queued after the opening reads, which tell how the script's rows are stored.
        auto stored = std::make_shared<ScriptStatuses>();
        // The statuses are read for main_.currentScript. The owner is connUser only with
        // currMoreInstall, and an empty string otherwise.
        queue_->post(
            main_.osOracle,
            [this, stored, script = main_.currentScript, owner = main_.currMoreInstall ? main_.connUser : QString()] {
                *stored = loader.statuses(script, owner);
            },
            [this, stored] { automaticStep(*stored); },
            [this](const dbaccess::OracleError& error) { automaticFailure(error.message()); });
        return;
    }
    napolniSkriptoIzTabele();
}

void TfmScript::automaticStep(const ScriptStatuses& stored) {
    // Three outcomes: load and run the script, report an unfinished one, or close after a second
    // when it is done.
    switch (ScriptListEdits::automaticStep(stored)) {
    case ScriptListEdits::AutomaticStep::LoadAndRun:
        if (!openScriptFile()) {
            // An unattended run without its script has failed; nothing is stored or remembered.
            automaticFailure(nizNoRead + currFile + QStringLiteral(".sql"));
            return;
        }
        // Loading goes first; the run is started only from its callback, once the rows are stored.
        btScriptPutClick([this](bool put) {
            if (!put) {
                // The load stored nothing and said why; nothing of the script runs.
                automaticFailure(QString());
                return;
            }
            tbRunClick();
            // Connected before the run starts, so an end that comes during spExecAllScriptClick
            // still reaches autoRunEnded. It is single-shot, so later runs do not reach it.
            connect(this, &TfmScript::runEnded, this, &TfmScript::autoRunEnded, Qt::SingleShotConnection);
            spExecAllScriptClick();
        });
        break;
    case ScriptListEdits::AutomaticStep::Unfinished:
        // The script is not run again, but a script left half done is no success.
        automaticFailure(unfinishedScriptMessage(main_.currLanguage, main_.currentScript, stored));
        break;
    case ScriptListEdits::AutomaticStep::Done:
        tiClose->start();
        break;
    }
    // The shown statement is refilled from the table after every outcome.
    napolniSkriptoIzTabele();
}

void TfmScript::autoRunEnded() {
    // A run that stopped on an error stays on screen with the failing statement until the user
    // closes it; where nobody can, it closes as any other.
    if (!p_napaka || main_.runReport().answersAlone())
        tiClose->start();
}

// An empty message shows nothing, for failures already reported. Both the window's and the
// program's error flags are set, and the window closes on its own only when the run report answers
// alone.
void TfmScript::automaticFailure(const QString& message) {
    if (!message.isEmpty())
        showError(message);
    p_napaka = true;
    main_.pExecuteScriptNapaka = true;
    if (main_.runReport().answersAlone())
        tiClose->start();
}

bool TfmScript::FormCloseQuery() {
    // A close is allowed only while the worker is idle.
    return workerIdle();
}

// The warning's language follows currLanguage: Slovenian for "SLO", English otherwise.
void TfmScript::refuseCloseDuringRun() {
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Warning;
    request.text = main_.currLanguage == QStringLiteral("SLO")
        ? QStringLiteral("Skripta se še izvaja. Pritisni Stop in počakaj, da se stavek konča.")
        : QStringLiteral("The script is still running. Press Stop and wait until its statement ends.");
    main_.dialogs().messageBox(request);
}

void TfmScript::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        refuseCloseDuringRun();
        return;
    }
    // A pending timed close is stopped before the window closes.
    tiClose->stop();
    QDialog::closeEvent(e);
}

void TfmScript::reject() {
    // Esc asks for the same as the close button, and gets the same answer during a run.
    if (!FormCloseQuery()) {
        refuseCloseDuringRun();
        return;
    }
    QDialog::reject();
}

// The timed close goes through close(), so a run still going refuses it with the same warning.
void TfmScript::tiCloseTimer() {
    close();
}

void TfmScript::showError(const QString& text) {
    ui::showError(main_.dialogs(), text);
}

void TfmScript::showMessagePoSQL(const QString& text) {
    // Any cursor set on this window is dropped before the box appears.
    unsetCursor();
    platform::MessageRequest request;
    request.text = text;
    main_.dialogs().messageBox(request);
}

} // namespace deployment
