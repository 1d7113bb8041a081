// The PL/SQL editor's creation, layout, sizes and closing.
#include "sqltools/TfmEditPL.h"

#include "ui/CodeEditor.h"
#include "ui/CodeEditorToolBar.h"
#include "ui/MacroMenu.h"
#include "ui/NamedWidgets.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace sqltools {

namespace {

using ui::named;

// The size the window is designed for; the screen rule of creation grows it.
constexpr int kFormWidth = 620;
constexpr int kFormHeight = 520;

} // namespace

// Order matters: buildTop makes mePLSQL, which buildEditorPart then reparents, and FormCreate runs
// last because it fills and resets widgets made by the build steps.
TfmEditPL::TfmEditPL(workspace::Workspace& main, QWidget* parent)
    : QWidget(parent, Qt::Window),
      quUsers(main.osOracle),
      quTables(main.osOracle),
      quColumns(main.osOracle),
      quTemplate(main.osOracle),
      quUpdate(main.osOracle),
      compiler(main),
      keyMacros(main.mcKeys, main.mcMacro),
      main_(main) {
    setObjectName(QStringLiteral("fmEditPL"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Queued reads of the tools panel run through this queue; when it goes idle after a close was
    // put off, the window closes itself.
    toolWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    connect(toolWork_.get(), &ui::SessionQueue::idle, this, [this] {
        if (closeWhenToolsIdle_)
            close();
    });
    setWindowTitle(QStringLiteral("Edit PL/SQL"));
    resize(kFormWidth, kFormHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    buildTop();
    // buildTop does not return its panel, so it is found again by the object name it was given.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("paTop")));

    paSplit = named(new QSplitter(Qt::Horizontal, this), "paSplit");
    // Neither side can be dragged down to zero width.
    paSplit->setChildrenCollapsible(false);
    auto* editorPart = named(new QWidget(paSplit), "paEditor");
    buildEditorPart(editorPart);
    paSplit->addWidget(editorPart);
    buildToolsPanel();
    paSplit->addWidget(paPLUtil);
    // Extra width goes to the editor; the tools panel keeps its own size when the window grows.
    paSplit->setStretchFactor(0, 1);
    paSplit->setStretchFactor(1, 0);
    layout->addWidget(paSplit, 1);

    // Both outcomes of a run end in blockDone with the run's number: success with no error,
    // failure with the Oracle error.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { blockDone(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { blockDone(run, error); });

    FormCreate();
}

TfmEditPL::~TfmEditPL() = default;

void TfmEditPL::buildTop() {
    // Two rows: the window's own commands, then the editor's tool bar, which needs the width.
    auto* top = named(new QWidget(this), "paTop");
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    rows->addLayout(row);
    spLoad = ui::toolButton(top, "spLoad", QStyle::SP_DialogOpenButton, QStringLiteral("Load"));
    spNew = ui::toolButton(top, "spNew", QStyle::SP_FileIcon, QStringLiteral("New"));
    spSave = ui::toolButton(top, "spSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    spSaveAs = ui::toolButton(top, "spSaveAs", QStyle::SP_DriveFDIcon, QStringLiteral("Save As"));
    for (QToolButton* b : {spLoad, spNew, spSave, spSaveAs})
        row->addWidget(b);

    // The editor is made first, so that its tool bar can bind to it.
    mePLSQL = named(new ui::CodeEditor(this), "mePLSQL");
    using Command = ui::CodeEditorToolBar::Command;
    // The tool bar acts on mePLSQL with only the listed commands, in that order.
    WPToolBar1 = named(new ui::CodeEditorToolBar(*mePLSQL, main_.dialogs(),
                                                 {Command::FontSize, Command::Undo, Command::Copy, Command::Cut,
                                                  Command::Paste, Command::SelectAll, Command::Find, Command::Replace},
                                                 top),
                       "WPToolBar1");
    WPToolBar1->setIconSize(QSize(16, 16));
    rows->addWidget(WPToolBar1);

    spFindEQ = ui::toolButton(top, "spFindEQ", QStyle::SP_ArrowRight,
                          QStringLiteral("Išči \"dvojčka\" - pri BEGIN.LOOP dodaj še nekaj unikatnega v vrstici"));
    // The arrow icon is cleared again, so the button shows the text "==" in place of an icon.
    spFindEQ->setIcon(QIcon());
    spFindEQ->setText(QStringLiteral("=="));
    spCompile = ui::toolButton(top, "spCompile", QStyle::SP_MediaPlay, QStringLiteral("Compile"));
    edStatus = named(new QLineEdit(top), "edStatus");
    edStatus->setReadOnly(true);
    edStatus->setFocusPolicy(Qt::NoFocus);
    edStatus->setFixedWidth(48);
    edStatus->setAlignment(Qt::AlignCenter);
    edStatus->setStyleSheet(QStringLiteral("QLineEdit { background: silver; color: red; font-weight: bold; }"));
    spErrors = ui::toolButton(top, "spErrors", QStyle::SP_MessageBoxWarning, QStringLiteral("Status of objects"));
    spDataBase = ui::toolButton(top, "spDataBase", QStyle::SP_FileDialogDetailedView, QStringLiteral("Tools"));
    cbTranslate = named(new QCheckBox(QStringLiteral("Menja"), top), "cbTranslate");
    spExit = ui::toolButton(top, "spExit", QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    for (QWidget* w : std::initializer_list<QWidget*>{spFindEQ, spCompile, edStatus, spErrors, spDataBase, cbTranslate})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(spExit);

    // The errors window belongs to the deployment area, which this area does not link: the
    // opener registry opens it by name, and without it the button stays off.
    spErrors->setEnabled(main_.windowOpeners.isAvailable(QStringLiteral("fmErrors")));
    connect(spErrors, &QToolButton::clicked, this, &TfmEditPL::spErrorsClick);

    connect(spLoad, &QToolButton::clicked, this, &TfmEditPL::spLoadClick);
    connect(spNew, &QToolButton::clicked, this, &TfmEditPL::spNewClick);
    connect(spSave, &QToolButton::clicked, this, &TfmEditPL::spSaveClick);
    connect(spSaveAs, &QToolButton::clicked, this, &TfmEditPL::spSaveAsClick);
    connect(spFindEQ, &QToolButton::clicked, this, &TfmEditPL::spFindEQClick);
    connect(spCompile, &QToolButton::clicked, this, &TfmEditPL::spCompileClick);
    connect(spDataBase, &QToolButton::clicked, this, &TfmEditPL::spDataBaseClick);
    connect(spExit, &QToolButton::clicked, this, &TfmEditPL::spExitClick);
}

void TfmEditPL::buildEditorPart(QWidget* part) {
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The file history list starts hidden; the event filter watches it for losing focus.
    lbHistFile = named(new QListWidget(part), "lbHistFile");
    lbHistFile->setStyleSheet(QStringLiteral("QListWidget { background: silver; }"));
    QFont listFont = lbHistFile->font();
    listFont.setPointSize(13);
    lbHistFile->setFont(listFont);
    lbHistFile->setContextMenuPolicy(Qt::CustomContextMenu);
    lbHistFile->setMaximumHeight(320);
    lbHistFile->hide();
    lbHistFile->installEventFilter(this);
    pmHistFile = named(new QMenu(lbHistFile), "pmHistFile");
    miHistFileDelete = pmHistFile->addAction(QStringLiteral("Delete"));
    miHistFileDelete->setObjectName(QStringLiteral("miHistFileDelete"));
    column->addWidget(lbHistFile);

    // The editor was made in buildTop with the window as parent; here it moves into the editor
    // column and takes all spare height.
    mePLSQL->setParent(part);
    mePLSQL->setCaretForegroundColor(Qt::red);
    mePLSQL->setContextMenuPolicy(Qt::CustomContextMenu);
    mePLSQL->installEventFilter(this);
    pmMacros = named(new QMenu(mePLSQL), "pmMacros");
    column->addWidget(mePLSQL, 1);

    buildErrorPanel(part);
    column->addWidget(paPLSQLError);

    auto* sbEdit = named(new QWidget(part), "sbEdit");
    auto* panels = new QHBoxLayout(sbEdit);
    panels->setContentsMargins(4, 1, 4, 1);
    sbEditLine = named(new QLabel(sbEdit), "sbEditLine");
    sbEditLine->setFixedWidth(80);
    sbEditFile = named(new QLabel(sbEdit), "sbEditFile");
    sbEditFile->setMinimumWidth(200);
    panels->addWidget(sbEditLine);
    panels->addWidget(sbEditFile, 1);
    column->addWidget(sbEdit);

    connect(lbHistFile, &QListWidget::itemDoubleClicked, this, [this] { lbHistFileDblClick(); });
    connect(lbHistFile, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmHistFile->popup(lbHistFile->viewport()->mapToGlobal(at)); });
    connect(miHistFileDelete, &QAction::triggered, this, &TfmEditPL::miHistFileDeleteClick);
    connect(mePLSQL, &ui::CodeEditor::cursorPositionChanged, this, &TfmEditPL::updateEditStatus);
    connect(mePLSQL, &ui::CodeEditor::customContextMenuRequested, this, [this](const QPoint& at) {
        const QPoint global = mePLSQL->mapToGlobal(at);
        // With macros loaded, a right click shows the macro menu; the editor's standard menu
        // appears only when there are none.
        if (!pmMacros->actions().isEmpty()) {
            pmMacros->popup(global);
            return;
        }
        QMenu* standard = mePLSQL->createStandardContextMenu();
        // A null menu means nothing is shown.
        if (!standard)
            return;
        // A new menu is made on every right click; it is deleted when it closes.
        standard->setAttribute(Qt::WA_DeleteOnClose);
        standard->popup(global);
    });
}

void TfmEditPL::buildErrorPanel(QWidget* part) {
    paPLSQLError = named(new QWidget(part), "paPLSQLError");
    auto* panel = new QVBoxLayout(paPLSQLError);
    panel->setContentsMargins(0, 2, 0, 0);
    panel->setSpacing(2);
    auto* bar = new QHBoxLayout;
    laStErr = named(new QLabel(QStringLiteral("Errors:"), paPLSQLError), "laStErr");
    laAllErr = named(new QLabel(paPLSQLError), "laAllErr");
    laAllErr->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    btErrCodeNr = named(new QPushButton(paPLSQLError), "btErrCodeNr");
    btErrCodeNr->setFixedWidth(40);
    btErrCodeNr->setFocusPolicy(Qt::NoFocus);
    spbNazaj = ui::toolButton(paPLSQLError, "spbNazaj", QStyle::SP_ArrowLeft, QString());
    spbNaprej = ui::toolButton(paPLSQLError, "spbNaprej", QStyle::SP_ArrowRight, QString());
    spDebug = ui::toolButton(paPLSQLError, "spDebug", QStyle::SP_MessageBoxInformation, QStringLiteral("Debug"));
    spDebug->setCheckable(true);
    laError = named(new QLabel(paPLSQLError), "laError");
    laError->setStyleSheet(QStringLiteral("font-weight: bold"));
    btCloseErrorScreen = named(new QPushButton(QStringLiteral("&Close Errors"), paPLSQLError), "btCloseErrorScreen");
    for (QWidget* w : std::initializer_list<QWidget*>{laStErr, laAllErr, btErrCodeNr, spbNazaj, spbNaprej, spDebug, laError})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(btCloseErrorScreen);
    panel->addLayout(bar);
    meError = named(new QPlainTextEdit(paPLSQLError), "meError");
    meError->setReadOnly(true);
    lbCompileErrors = named(new QListWidget(paPLSQLError), "lbCompileErrors");
    auto* texts = new QHBoxLayout;
    texts->addWidget(meError, 1);
    texts->addWidget(lbCompileErrors, 2);
    panel->addLayout(texts, 1);
    // The panel starts hidden and with zero height, so it takes no room in the column until shown.
    paPLSQLError->setFixedHeight(0);
    paPLSQLError->hide();

    connect(spbNazaj, &QToolButton::clicked, this, &TfmEditPL::spbNazajClick);
    connect(spbNaprej, &QToolButton::clicked, this, &TfmEditPL::spbNaprejClick);
    connect(btCloseErrorScreen, &QPushButton::clicked, this, &TfmEditPL::btCloseErrorScreenClick);
    connect(lbCompileErrors, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // trenutnaNapaka is one-based: the first row gives 1, the same value FormCreate starts it
        // at.
        trenutnaNapaka = lbCompileErrors->row(item) + 1;
        showCompileError(0);
    });
}

// With no stored size, a screen 1080 high opens the window at 1020 by 820.
void TfmEditPL::FormCreate() {
    // The stored size, else a larger window on a large screen; the width is set again below.
    if (main_.currEditWidth > 0)
        resize(main_.currEditWidth, main_.currEditHeight);
    else if (main_.dialogs().screenSize().height() >= 1024)
        resize(kFormWidth + 400, kFormHeight + 300);

    setCaptions();
    wpStatusFile->setText(nizFile);
    wpStatusLine->setText(nizLine + QString::number(meCompare->caretLine() + 1));

    ui::preberiMacroTipke(main_, this, pmMacros, [this](QAction* item) { macroMenuClick(item); });

    // Clears the key macro state left from any earlier use: the current entry, the last key and
    // the last-macro flag.
    keyMacros.currNow.reset();
    keyMacros.lastKey = QChar();
    keyMacros.lastMacro = false;
    compiler.start();
    // The error counters start at no errors and the first error; the Close Errors handler then
    // runs as if its button had been clicked.
    stNapak = 0;
    trenutnaNapaka = 1;
    btCloseErrorScreenClick();
    paPLUtil->hide();
    edStatus->clear();
    // The window opens on an empty editor with no file name.
    AutoCompile = false;
    currFName.clear();
    CurrentFile.clear();
    mePLSQL->clear();
    meCompare->clear();
    currCont.clear();

    // SirinaAll minus SirinaLeft is 140, the same width FormClose subtracts before storing the
    // window width.
    SirinaLeft = 480;
    SirinaAll = kFormWidth;
    pozicijaLeft = x();
    // Only the height chosen above survives; the width goes back to 620 whatever was stored.
    resize(kFormWidth, height());

    // Both file dialogs open in the workspace's current edit folder.
    dlgLoad.initialFolder = main_.CurrentEditInitDir;
    dlgSaveAs.initialFolder = main_.CurrentEditInitDir;
    pcUtil->setCurrentWidget(tabUtilTable);
    mePLSQL->setFontFamily(main_.currEditPLFont);

    // The connection is added to the title, e.g. "Edit PL/SQL  (APP@DB)" for user APP on server
    // DB.
    setWindowTitle(windowTitle() + QStringLiteral("  (") + main_.connUser + u'@' + main_.connServer + u')');
    // The check box follows the workspace's currMoreInstall setting.
    cbTranslate->setChecked(main_.currMoreInstall);
    updateEditStatus();
}

void TfmEditPL::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window manager places the window when it first shows; that is where closing the tools
    // panel puts it back.
    if (!event->spontaneous() && paPLUtil->isHidden())
        pozicijaLeft = x();
    // Focus moves to the editor on the next pass of the event loop, after the show has finished.
    QTimer::singleShot(0, mePLSQL, qOverload<>(&QWidget::setFocus));
}

void TfmEditPL::spExitClick() {
    close();
}

void TfmEditPL::closeEvent(QCloseEvent* event) {
    // Three cases: a running compile refuses the close with a warning, pending tool reads put it
    // off, and otherwise the window saves its size, asks about changes and closes.
    if (compiling_) {
        // The block under way uses the main session; the window waits for it.
        event->ignore();
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Warning;
        // The first text is shown when currLanguage is "SLO", the English one otherwise.
        request.text = main_.currLanguage == QStringLiteral("SLO")
            ? QStringLiteral("Prevajanje še teče. Počakaj, da se konča.")
            : QStringLiteral("The compile is still running. Wait until it ends.");
        main_.dialogs().messageBox(request);
        return;
    }
    if (!toolWork_->isIdle()) {
        // A queued read of the tools panel uses the window's data sets: it closes after it.
        event->ignore();
        // The idle handler set up in the constructor calls close again once the queue drains, and
        // this event then passes the check.
        closeWhenToolsIdle_ = true;
        return;
    }
    // closing_ makes FormClose, with its save question and closed signal, run at most once, even
    // if closing is asked for again.
    if (!closing_) {
        closing_ = true;
        FormClose();
    }
    QWidget::closeEvent(event);
}

void TfmEditPL::FormClose() {
    main_.currEditHeight = height();
    // The tools panel always counts as shown: closed, it only has no width.
    main_.currEditWidth = width() - 140;
    // The save question comes before closed is emitted, so listeners hear of the close only after
    // it.
    askSaveChanges();
    emit closed();
}

bool TfmEditPL::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mePLSQL && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The || stops at the first handler that takes the key, so mePLSQLKeyPress runs only when
        // mePLSQLKeyDown declined it.
        const bool consumed = mePLSQLKeyDown(key) || mePLSQLKeyPress(key);
        // The status is refreshed before the editor has handled an unconsumed key; the
        // cursorPositionChanged connection updates it again when the caret moves.
        updateEditStatus();
        // Returning true keeps a taken key from the editor, so Ctrl+Enter compiles without
        // inserting a line.
        if (consumed)
            return true;
    }
    if (watched == mePLSQL && event->type() == QEvent::KeyRelease)
        mePLSQLKeyUp(static_cast<QKeyEvent*>(event));
    if (watched == lbHistFile && event->type() == QEvent::FocusOut) {
        // Its own pop-up menu takes the focus for a moment; only really leaving hides the list.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            lbHistFileExit();
    }
    if (watched == lcbUsers && event->type() == QEvent::FocusIn)
        lcbUsersEnter();
    // The same rule applies to the user box: a pop-up taking focus does not count as leaving it.
    if (watched == lcbUsers && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        lcbUsersExit();
    // meTemplate may not exist yet; double clicks arrive at its viewport, not at the editor widget
    // itself.
    if (meTemplate && watched == meTemplate->viewport() && event->type() == QEvent::MouseButtonDblClick)
        meTemplateDblClick();
    return QWidget::eventFilter(watched, event);
}

bool TfmEditPL::mePLSQLKeyDown(QKeyEvent* event) {
    // The keypad flag is masked so that Ctrl with the keypad Enter matches like Ctrl with Return;
    // Ctrl+Shift+Enter still does not match, while F9 compiles with any modifiers.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((enter && modifiers == Qt::ControlModifier) || event->key() == Qt::Key_F9) {
        spCompileClick();
        return true;
    }
    return false;
}

} // namespace sqltools
