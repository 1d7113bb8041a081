// The project window's creation, layout, choice of project, row editing, preview and closing.
#include "deployment/TfmProject.h"

#include "access/OracleError.h"
#include "deployment/ProjectRows.h"
#include "deployment/WindowParts.h"
#include "ui/CodeEditor.h"
#include "ui/NamedWidgets.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace deployment {

using parts::forceUpperCase;
using ui::named;

namespace {

// The project name that turns the grid into the list of directories. isDirectory compares the
// upper-cased combo text with it.
const QString kDirectory = QStringLiteral("DIRECTORY");
const QString kComment = QStringLiteral("COMMENT_LONG");

} // namespace

// Both data sets use the main session. The three panels are built in turn and fetched by object
// name, and the body gets stretch 1 so it takes the spare height.
TfmProject::TfmProject(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent),
      quALLProjects(main.osOracle),
      quORVI_PL(main.osOracle),
      compiler(main),
      search(main),
      main_(main) {
    setObjectName(QStringLiteral("fmProject"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    resize(900, 640);

    auto* layout = new QVBoxLayout(this);
    buildTools();
    // Each build step must run before its findChild, or findChild finds nothing and a null widget
    // is added.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("paTools")));
    buildTop();
    layout->addWidget(findChild<QWidget*>(QStringLiteral("paTop")));
    buildBody();
    layout->addWidget(findChild<QWidget*>(QStringLiteral("paBody")), 1);

    // The rows are prepared and the session queue exists before FormCreate, which posts work on
    // that queue.
    ProjectRows::prepare(quORVI_PL);
    sessionWork_ = std::make_unique<ui::SessionQueue>(*this, main);
    sessionWork_->setStatusLabel(laSession);

    // The compiler reports an index into compileRows_. An index out of range is ignored; index 2
    // moves the grid to grid row compileRows_[2].
    connect(&compiler, &ProjectCompiler::fileStarted, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(compileRows_.size()))
            dbgProject->dataModel()->setCurrentRow(compileRows_[index]);
    });
    connect(&compiler, &ProjectCompiler::ended, this, &TfmProject::compileAllEnded);
    connect(&search, &ProjectSearch::ended, this, &TfmProject::searchEnded);
    connect(&search, &ProjectSearch::waitingForEditor, this, [this](bool waiting) { nadaljuj = !waiting; });

    // Called last, once the queue, the label and every connection exist.
    FormCreate();
}

TfmProject::~TfmProject() {
    // The search and compile-all are stopped before the members they use are destroyed.
    search.stop();
    compiler.stop();
    // The grid lets go of the data set before it goes.
    dbgProject->setDataSet(nullptr);
}

void TfmProject::buildTools() {
    auto* tools = named(new QWidget(this), "paTools");
    auto* row = new QHBoxLayout(tools);
    row->setContentsMargins(0, 0, 0, 0);
    tbInsert = ui::toolButton(tools, "tbInsert", QStyle::SP_FileDialogNewFolder, QStringLiteral("Insert records into project"));
    tbDelete = ui::toolButton(tools, "tbDelete", QStyle::SP_TrashIcon, QStringLiteral("Delete record from project"));
    btCompile = ui::toolButton(tools, "btCompile", QStyle::SP_MediaPlay, QStringLiteral("Compile Current Script"));
    btCompileAll = ui::toolButton(tools, "btCompileAll", QStyle::SP_MediaSeekForward, QStringLiteral("Compile All Scripts"));
    tbEditPL = ui::toolButton(tools, "tbEditPL", QStyle::SP_FileDialogDetailedView, QStringLiteral("Edit/Compile Script"));
    tbNotCompiled = ui::toolButton(tools, "tbNotCompiled", QStyle::SP_MessageBoxWarning, QStringLiteral("Errors"));
    tbCreateScript = ui::toolButton(tools, "tbCreateScript", QStyle::SP_FileIcon, QStringLiteral("Generate Script"));
    tbGrants = ui::toolButton(tools, "tbGrants", QStyle::SP_DialogApplyButton, QStringLiteral("Grants"));
    tbVersion = ui::toolButton(tools, "tbVersion", QStyle::SP_FileDialogInfoView, QStringLiteral("Check Version of PL/SQL blocks"));
    tbExit = ui::toolButton(tools, "tbExit", QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    // The buttons appear on the bar in the order of this list.
    for (QToolButton* b : {tbInsert, tbDelete, btCompile, btCompileAll, tbEditPL, tbNotCompiled, tbCreateScript, tbGrants,
                           tbVersion, tbExit})
        row->addWidget(b);
    // The stretch pushes the session label to the right end of the bar.
    row->addStretch();
    laSession = named(new QLabel(tools), "laSession");
    row->addWidget(laSession);
    // The class library's dialog opened on the name "*.sql": only the source files show at first.
    odSearchDir.filter = QStringLiteral("SQL files (*.sql)|*.sql|All files|*.*");

    connect(tbInsert, &QToolButton::clicked, this, &TfmProject::tbInsertClick);
    connect(tbDelete, &QToolButton::clicked, this, &TfmProject::tbDeleteClick);
    connect(btCompile, &QToolButton::clicked, this, &TfmProject::btCompileClick);
    connect(btCompileAll, &QToolButton::clicked, this, &TfmProject::btCompileAllClick);
    connect(tbEditPL, &QToolButton::clicked, this, &TfmProject::tbEditPLClick);
    connect(tbNotCompiled, &QToolButton::clicked, this, &TfmProject::tbNotCompiledClick);
    connect(tbCreateScript, &QToolButton::clicked, this, &TfmProject::tbCreateScriptClick);
    connect(tbGrants, &QToolButton::clicked, this, &TfmProject::tbGrantsClick);
    connect(tbVersion, &QToolButton::clicked, this, &TfmProject::tbVersionClick);
    connect(tbExit, &QToolButton::clicked, this, &TfmProject::tbExitClick);
}

void TfmProject::buildTop() {
    auto* top = named(new QWidget(this), "paTop");
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    laProject = named(new QLabel(QStringLiteral("PROJECT : "), top), "laProject");
    cbActiveProject = named(new QComboBox(top), "cbActiveProject");
    // Both combos can be typed into. The handlers still upper-case the text before storing it in
    // the workspace.
    cbActiveProject->setEditable(true);
    forceUpperCase(cbActiveProject->lineEdit());
    cbActiveProject->setMinimumWidth(200);
    laType = named(new QLabel(QStringLiteral("Type:"), top), "laType");
    cbType = named(new QComboBox(top), "cbType");
    cbType->setEditable(true);
    forceUpperCase(cbType->lineEdit());
    cbType->addItems({QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"), QStringLiteral("TRIGGER"),
                      QStringLiteral("PACKAGE"), QStringLiteral("ALL")});
    // The type starts at ALL until FormCreate sets the workspace's last type.
    cbType->setCurrentText(QStringLiteral("ALL"));
    laName = named(new QLabel(QStringLiteral("Name:"), top), "laName");
    edName = named(new QLineEdit(top), "edName");
    laSearch = named(new QLabel(QStringLiteral("Search:"), top), "laSearch");
    edSearch = named(new QLineEdit(top), "edSearch");
    forceUpperCase(edSearch);
    BitBtn1 = named(new QPushButton(QStringLiteral("."), top), "BitBtn1");
    BitBtn1->setAutoDefault(false);
    BitBtn1->setMaximumWidth(30);
    for (QWidget* w : std::initializer_list<QWidget*>{laProject, cbActiveProject, laType, cbType, laName, edName, laSearch,
                                                      edSearch, BitBtn1})
        row->addWidget(w);

    // Each change of project, type or name reads the rows again. edSearch has no handler here.
    connect(cbActiveProject, &QComboBox::currentTextChanged, this, &TfmProject::cbActiveProjectChange);
    connect(cbType, &QComboBox::currentTextChanged, this, &TfmProject::cbTypeChange);
    connect(edName, &QLineEdit::textChanged, this, &TfmProject::edNameChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TfmProject::BitBtn1Click);
}

void TfmProject::buildBody() {
    auto* body = named(new QSplitter(Qt::Vertical, this), "paBody");
    dbgProject = named(new ui::TThemedDBGrid(body), "dbgProject");
    dbgProject->setColumns({{QStringLiteral("POSITION"), QStringLiteral("POSITION"), 70},
                            {QStringLiteral("NAME"), QStringLiteral("NAME"), 200},
                            {QStringLiteral("DESCRIPTION"), QStringLiteral("DESCRIPTION"), 200},
                            {QStringLiteral("FILE_DIR"), QStringLiteral("FILE_DIR"), 220},
                            {QStringLiteral("TYPE"), QStringLiteral("TYPE"), 100}});
    // A double click opens the file; typing edits the cell.
    dbgProject->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The menu opens only outside the directory list (see the handler below).
    dbgProject->setContextMenuPolicy(Qt::CustomContextMenu);
    pmProject = named(new QMenu(dbgProject), "pmProject");
    Findpath1 = pmProject->addAction(QStringLiteral("Find path"));
    Findpath1->setObjectName(QStringLiteral("Findpath1"));

    auto* lower = new QSplitter(Qt::Horizontal, body);
    dbmOpis = named(new QPlainTextEdit(lower), "dbmOpis");
    meFileCont = named(new ui::CodeEditor(lower), "meFileCont");
    meFileCont->setReadOnly(true);
    // The memo and the preview share the width 1:3, and the grid and the lower pane share the
    // height 3:2.
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 3);
    body->setStretchFactor(0, 3);
    body->setStretchFactor(1, 2);

    ui::DataSetModel* model = dbgProject->dataModel();
    // Inserting fills the defaults and beforePost adjusts the fields. After a post or a delete the
    // rows are written through applyAndCommit; starting an edit or a delete has no hook.
    model->setEvents({.afterInsert = [this] { dsOrvi_plStateChange(); },
                      .afterEdit = {},
                      .beforePost = [this] { return dsOrvi_plUpdateData(); },
                      .afterPost = [this] { quORVI_PLAfterPost(); },
                      .beforeDelete = {},
                      .afterDelete = [this] { applyAndCommit(); }});
    connect(dbgProject, &ui::TThemedDBGrid::currentRowChanged, this, &TfmProject::dsOrvi_plDataChange);
    // Both a new current row and a model reset clear the preview and reload the memo.
    connect(model, &QAbstractItemModel::modelReset, this, &TfmProject::dsOrvi_plDataChange);
    connect(dbgProject, &ui::TThemedDBGrid::errorOccurred, this,
            [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
    connect(dbgProject, &QAbstractItemView::clicked, this, &TfmProject::dbgProjectCellClick);
    connect(dbgProject, &QAbstractItemView::doubleClicked, this, &TfmProject::dbgProjectDblClick);
    connect(dbgProject, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!isDirectory())
            pmProject->popup(dbgProject->viewport()->mapToGlobal(at));
    });
    connect(Findpath1, &QAction::triggered, this, &TfmProject::Findpath1Click);
    connect(dbmOpis, &QPlainTextEdit::textChanged, this, &TfmProject::commentEdited);
    // The memo's focus loss hands the comment over, and a double click on the preview opens the
    // editor (see eventFilter).
    dbmOpis->installEventFilter(this);
    meFileCont->viewport()->installEventFilter(this);
}

void TfmProject::FormCreate() {
    setCaptions();
    LoadProjects();
    activeFile.clear();
    // A title T becomes "T  (user@server)", built from the workspace's connection fields.
    setWindowTitle(windowTitle() + QStringLiteral("  (") + main_.connUser + u'@' + main_.connServer + u')');
    // The opened windows join the registry one by one; a button waits for its window.
    tbNotCompiled->setEnabled(main_.windowOpeners.isAvailable(QStringLiteral("fmErrors")));
    tbGrants->setEnabled(main_.windowOpeners.isAvailable(QStringLiteral("fmGrantAll")));
    tbVersion->setEnabled(main_.windowOpeners.isAvailable(QStringLiteral("fmCheckVersion")));
    const QString project = main_.CurrentActiveProject;
    const QString type = main_.CurrentActiveType;
    {
        const QSignalBlocker blockProject(cbActiveProject);
        const QSignalBlocker blockType(cbType);
        cbActiveProject->setCurrentText(project);
        cbType->setCurrentText(type);
    }
    // With no stored project, no rows are read at start.
    if (!project.isEmpty())
        cbActiveProjectChange();
    // The aliases are read on the worker and loaded into dirBuf on the window's thread. After an
    // error the message is shown and nothing is loaded.
    auto aliases = std::make_shared<std::vector<ProjectAliases::AliasRow>>();
    sessionWork_->post(
        main_.osOracle, [this, aliases] { *aliases = ProjectRows::aliases(main_.osOracle); },
        [this, aliases] { dirBuf.load(*aliases); },
        [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
}

void TfmProject::LoadProjects() {
    auto names = std::make_shared<QStringList>();
    // The names are read on the worker into the shared list, and the combo is refilled only on the
    // window's thread.
    sessionWork_->post(
        main_.osOracle, [this, names] { *names = ProjectRows::projects(quALLProjects); },
        [this, names] {
            // What the user has typed or chosen meanwhile stays.
            const QSignalBlocker block(cbActiveProject);
            // The blocker keeps the refill from starting reads of the rows.
            const QString typed = cbActiveProject->currentText();
            cbActiveProject->clear();
            cbActiveProject->addItems(*names);
            cbActiveProject->setCurrentText(typed);
        },
        [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error); });
}

bool TfmProject::isDirectory() const {
    // Upper-casing makes any casing of the typed name count as the directory list.
    return cbActiveProject->currentText().toUpper() == kDirectory;
}

bool TfmProject::editing() const {
    const dbaccess::DataSetState state = quORVI_PL.state();
    return state == dbaccess::DataSetState::Edit || state == dbaccess::DataSetState::Insert;
}

bool TfmProject::rowsShown() const {
    // While a read is pending the grid has no data set, so currentField returns empty text then.
    return dbgProject->dataSet() == &quORVI_PL && quORVI_PL.isOpen();
}

QString TfmProject::currentField(const QString& name) const {
    const int row = dbgProject->currentRow();
    // With no current row, row is -1 and the result is empty.
    if (!rowsShown() || row < 0)
        return {};
    return dbgProject->dataModel()->field(row, name).asString();
}

void TfmProject::OpenProjectRows(std::function<void()> then) {
    // The grid lets go of the rows while the worker writes what is pending and reads them again.
    dbgProject->setDataSet(nullptr);
    // Each read adds one, and only the last completion attaches the grid again. For two quick
    // keystrokes the count goes to 2: the first completion brings it to 1 and returns, dropping
    // its `then`, and the second attaches the grid and runs its own.
    ++rowReadsPending_;
    // reopen returns its refusal for the window's thread to show. A thrown error reaches the error
    // handler, which also calls shown, so the count still falls.
    auto refused = std::make_shared<std::optional<dbaccess::OracleError>>();
    const auto shown = [this, refused, then] {
        if (*refused)
            ui::showError(main_.dialogs(), **refused);
        if (--rowReadsPending_ > 0)
            return;
        dbgProject->setDataSet(&quORVI_PL);
        dsOrvi_plDataChange();
        if (then)
            then();
    };
    sessionWork_->post(
        main_.osOracle,
        [this, refused, project = main_.CurrentActiveProject, type = main_.CurrentActiveType,
         name = u'%' + edName->text() + u'%'] { *refused = ProjectRows::reopen(quORVI_PL, project, type, name); },
        shown,
        [this, shown](const dbaccess::OracleError& error) {
            ui::showError(main_.dialogs(), error);
            shown();
        });
}

void TfmProject::cbActiveProjectChange() {
    main_.CurrentActiveProject = cbActiveProject->currentText().toUpper();
    // The directory list forces the type to ALL. The blocker keeps cbTypeChange from starting a
    // second read.
    if (main_.CurrentActiveProject == kDirectory && cbType->currentText() != QStringLiteral("ALL")) {
        const QSignalBlocker block(cbType);
        cbType->setCurrentText(QStringLiteral("ALL"));
    }
    main_.CurrentActiveType = cbType->currentText().toUpper();
    OpenProjectRows();
}

void TfmProject::cbTypeChange() {
    // Both values are stored, so the read uses the pair shown in the combos.
    main_.CurrentActiveType = cbType->currentText().toUpper();
    main_.CurrentActiveProject = cbActiveProject->currentText().toUpper();
    OpenProjectRows();
}

void TfmProject::edNameChange() {
    OpenProjectRows();
}

void TfmProject::dsOrvi_plStateChange() {
    // Only a new row gets the project and type from the combos; directory rows also get position
    // -1000.
    if (quORVI_PL.state() != dbaccess::DataSetState::Insert)
        return;
    ui::DataSetModel* model = dbgProject->dataModel();
    model->setFieldText(QStringLiteral("PROJECT"), cbActiveProject->currentText());
    model->setFieldText(QStringLiteral("TYPE"), cbType->currentText());
    if (isDirectory())
        model->setFieldText(QStringLiteral("POSITION"), QStringLiteral("-1000"));
}

// In the directory list, "lib" is stored as name "#lib" with position -1000 and FILE_DIR
// upper-cased. Other rows store FILE_DIR as dirBuf's alias. Always true, so no post is refused
// here.
bool TfmProject::dsOrvi_plUpdateData() {
    ui::DataSetModel* model = dbgProject->dataModel();
    const QString fileDir = currentField(QStringLiteral("FILE_DIR"));
    if (isDirectory()) {
        QString name = currentField(QStringLiteral("NAME"));
        if (!name.startsWith(u'#'))
            name.prepend(u'#');
        model->setFieldText(QStringLiteral("POSITION"), QStringLiteral("-1000"));
        model->setFieldText(QStringLiteral("FILE_DIR"), fileDir.toUpper());
        model->setFieldText(QStringLiteral("NAME"), name);
    } else {
        model->setFieldText(QStringLiteral("FILE_DIR"), dirBuf.AliasOfDir(fileDir));
    }
    return true;
}

void TfmProject::quORVI_PLAfterPost() {
    applyAndCommit();
}

void TfmProject::applyAndCommit() {
    // The grid shows the rows being written: this runs on the window's thread, once the session
    // is free and the window's earlier work has ended (a reread in between has written them).
    sessionWork_->whenFree(main_.osOracle, [this] {
        if (!quORVI_PL.isOpen() || !quORVI_PL.updatesPending())
            return;
        // Success returns at once; only a failure falls through to cancelling the cached changes.
        try {
            quORVI_PL.applyUpdates(true);
            return;
        } catch (const dbaccess::OracleError& error) {
            ui::showError(main_.dialogs(), error);
        }
        // The list shows again what the table holds.
        quORVI_PL.cancelUpdates();
    });
}

void TfmProject::dsOrvi_plDataChange() {
    // The preview is cleared here and filled again only by a cell click.
    meFileCont->clear();
    showComment();
}

void TfmProject::MakeActiveFile() {
    // Built from the row's FILE_DIR and NAME through dirBuf; with no current row both fields are
    // empty.
    activeFile = dirBuf.fileOf(currentField(QStringLiteral("FILE_DIR")), currentField(QStringLiteral("NAME")));
}

void TfmProject::dbgProjectCellClick() {
    // While a row is being edited or none is current, the click loads nothing.
    if (editing() || dbgProject->currentRow() < 0)
        return;
    MakeActiveFile();
    const QString local = ProjectAliases::localPath(activeFile);
    // The preview loads only an existing local file. A failed load leaves it empty.
    if (QFileInfo(local).isFile() && !meFileCont->loadFromFile(local))
        meFileCont->clear();
}

void TfmProject::dbgProjectDblClick() {
    // Rows of the directory list open nothing.
    if (!isDirectory())
        OpenInEditor(false);
}

void TfmProject::meFileContDblClick() {
    OpenInEditor(false);
}

void TfmProject::OpenInEditor(bool compile) {
    if (dbgProject->currentRow() < 0)
        return;
    MakeActiveFile();
    // If the workspace has no editor opener set, nothing opens.
    if (main_.openPlSqlEditor)
        main_.openPlSqlEditor(activeFile, compile);
}

// --- The comment memo: typing edits the record, leaving the memo hands the text over and posts it.

void TfmProject::showComment() {
    commentTyped_ = false;
    // The flag makes commentEdited ignore the textChanged that setPlainText raises. Without a
    // current row the memo is read-only.
    showingComment_ = true;
    dbmOpis->setPlainText(currentField(kComment));
    showingComment_ = false;
    dbmOpis->setReadOnly(dbgProject->currentRow() < 0);
}

void TfmProject::commentEdited() {
    if (showingComment_ || commentTyped_)
        return;
    // Only the first keystroke puts the record in edit. If editRecord refuses, the memo shows the
    // stored text again and the typing is lost.
    commentTyped_ = true;
    if (!dbgProject->dataModel()->editRecord())
        showComment();
}

void TfmProject::commentHandOver() {
    if (!commentTyped_)
        return;
    // The flag is cleared before the post, so a second focus loss hands nothing over. If
    // setFieldText fails, nothing is posted.
    commentTyped_ = false;
    ui::DataSetModel* model = dbgProject->dataModel();
    if (model->setFieldText(kComment, dbmOpis->toPlainText()))
        model->post();
}

bool TfmProject::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbmOpis && event->type() == QEvent::FocusOut)
        commentHandOver();
    if (watched == meFileCont->viewport() && event->type() == QEvent::MouseButtonDblClick)
        meFileContDblClick();
    // Every event still goes on to QDialog, so the filter never swallows one.
    return QDialog::eventFilter(watched, event);
}

// --- Closing ------------------------------------------------------------------------------------

bool TfmProject::refuseWhileCompiling() {
    // idle() is false while the compiler executes; only then are the message shown and the close
    // refused.
    if (idle())
        return false;
    parts::refuseWhileBusy(main_, QStringLiteral("A file is still being compiled. Wait until it is done."),
                           QStringLiteral("Datoteka se še prevaja. Počakaj, da se prevede."));
    return true;
}

void TfmProject::closeEvent(QCloseEvent* e) {
    if (refuseWhileCompiling()) {
        e->ignore();
        return;
    }
    // A comment or a row still being typed is kept, as moving to another row would keep it; the
    // window closes once the server has taken it.
    commentHandOver();
    ui::DataSetModel* rows = dbgProject->dataModel();
    // If the write cannot finish now, the close is ignored and postOrRetry calls close() again
    // once the server has taken the row.
    if (!rows->postOrRetry([this] { close(); }) && rows->writing()) {
        e->ignore();
        return;
    }
    // Both are stopped only once the close goes ahead.
    search.stop();
    compiler.stop();
    QDialog::closeEvent(e);
}

void TfmProject::reject() {
    // Esc follows the same compile rule as closing.
    if (refuseWhileCompiling())
        return;
    QDialog::reject();
}

void TfmProject::tbExitClick() {
    // Goes through close(), so the rules of closeEvent apply.
    close();
}

} // namespace deployment
