// The PL/SQL editor's tools panel: table structures, templates and the compare pane.
#include "sqltools/TfmEditPL.h"

#include "access/OracleError.h"
#include "platform/WindowsPath.h"
#include "sqltools/EditPLQueries.h"
#include "sqltools/EditPLTools.h"
#include "sqltools/TfmRef.h"
#include "sqltools/TfmTableContent.h"
#include "ui/CodeEditor.h"
#include "ui/CodeEditorToolBar.h"
#include "ui/NamedWidgets.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace sqltools {

namespace {

using ui::named;

// This is the maximum length of the template text in meTemplate, enforced by its textChanged
// handler.
constexpr int kTemplateTextLength = 200;

} // namespace

// Every database read or write of the tools panel goes through toolWork_ on the main session. work
// runs on a worker, done runs after it (an empty function for none), and an OracleError is shown
// as a message. Results travel from work to done through a shared_ptr captured by both lambdas.
void TfmEditPL::postToolWork(std::function<void()> work, std::function<void()> done) {
    toolWork_->post(main_.osOracle, std::move(work), std::move(done),
                    [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error.message()); });
}

// Puts the tools panel into paSplit: a row of three page buttons, a stretch and the back button,
// above pcUtil with its pages in the order structure, template, file. The back button is wired to
// spDataBaseClick, which hides the panel because it is showing.
void TfmEditPL::buildToolsPanel() {
    paPLUtil = named(new QWidget(paSplit), "paPLUtil");
    auto* column = new QVBoxLayout(paPLUtil);
    column->setContentsMargins(2, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    spUtilStructure = ui::toolButton(paPLUtil, "spUtilStructure", QStyle::SP_FileDialogListView,
                                     QStringLiteral("Tables (structure)"));
    spUtilTemplate = ui::toolButton(paPLUtil, "spUtilTemplate", QStyle::SP_FileDialogContentsView,
                                    QStringLiteral("Template"));
    spUtilFile = ui::toolButton(paPLUtil, "spUtilFile", QStyle::SP_DirOpenIcon, QStringLiteral("Open File"));
    spUtilBack = ui::toolButton(paPLUtil, "spUtilBack", QStyle::SP_ArrowBack, QStringLiteral("Close tools"));
    for (QToolButton* b : {spUtilStructure, spUtilTemplate, spUtilFile})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(spUtilBack);
    column->addLayout(buttons);
    pcUtil = named(new QStackedWidget(paPLUtil), "pcUtil");
    column->addWidget(pcUtil, 1);
    buildStructurePage();
    buildTemplatePage();
    buildFilePage();

    connect(spUtilStructure, &QToolButton::clicked, this, &TfmEditPL::spUtilStructureClick);
    connect(spUtilTemplate, &QToolButton::clicked, this, &TfmEditPL::spUtilTemplateClick);
    connect(spUtilFile, &QToolButton::clicked, this, &TfmEditPL::spUtilFileClick);
    connect(spUtilBack, &QToolButton::clicked, this, &TfmEditPL::spDataBaseClick);
}

// The structure page holds the user and table choosers, the column grid and the two tree buttons.
// It also sets the SQL and bind variables of the three structure queries: UPOR for tables, and
// upor and tabela for columns.
void TfmEditPL::buildStructurePage() {
    tabUtilTable = named(new QWidget(pcUtil), "tabUtilTable");
    auto* page = new QVBoxLayout(tabUtilTable);
    auto* choose = new QGridLayout;
    laUser = named(new QLabel(tabUtilTable), "laUser");
    laTable = named(new QLabel(tabUtilTable), "laTable");
    lcbUsers = named(new QComboBox(tabUtilTable), "lcbUsers");
    lcbTables = named(new QComboBox(tabUtilTable), "lcbTables");
    lcbUsers->installEventFilter(this);
    spInsert = ui::toolButton(tabUtilTable, "spInsert", QStyle::SP_ArrowLeft, QStringLiteral("Import"));
    choose->addWidget(laUser, 0, 0);
    choose->addWidget(lcbUsers, 0, 1);
    choose->addWidget(laTable, 1, 0);
    choose->addWidget(lcbTables, 1, 1);
    choose->addWidget(spInsert, 1, 2);
    choose->setColumnStretch(1, 1);
    page->addLayout(choose);
    // The grid has three columns: name, data type and length, as filled by lcbTablesCloseUp. It is
    // read-only, selects whole rows and allows several rows at once for spInsertClick.
    sgColumns = named(new QTableWidget(0, 3, tabUtilTable), "sgColumns");
    sgColumns->horizontalHeader()->hide();
    sgColumns->verticalHeader()->hide();
    sgColumns->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgColumns->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sgColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgColumns->horizontalHeader()->setStretchLastSection(true);
    page->addWidget(sgColumns, 1);
    auto* trees = new QHBoxLayout;
    btConstraints = named(new QPushButton(tabUtilTable), "btConstraints");
    btRef = named(new QPushButton(tabUtilTable), "btRef");
    trees->addWidget(btConstraints);
    trees->addWidget(btRef);
    trees->addStretch();
    page->addLayout(trees);
    pcUtil->addWidget(tabUtilTable);

    quUsers.setSqlText(queries::users());
    quTables.setSqlText(queries::tables());
    quTables.declareVariable(QStringLiteral("UPOR"), dbaccess::VariableType::String);
    quColumns.setSqlText(queries::columns());
    quColumns.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::String);
    quColumns.declareVariable(QStringLiteral("tabela"), dbaccess::VariableType::String);

    // Choosing a user is leaving the list as far as its tables are concerned.
    connect(lcbUsers, &QComboBox::activated, this, [this] { lcbUsersExit(); });
    // activated fires only when the user chooses an item, not on setCurrentIndex, so the
    // programmatic resets to -1 start no reads.
    connect(lcbTables, &QComboBox::activated, this, [this] { lcbTablesCloseUp(); });
    connect(spInsert, &QToolButton::clicked, this, &TfmEditPL::spInsertClick);
    connect(btConstraints, &QPushButton::clicked, this, &TfmEditPL::btConstraintsClick);
    connect(btRef, &QPushButton::clicked, this, &TfmEditPL::btRefClick);
    // The clicked row and column are not passed on; sgColumnsDblClick uses the current row.
    connect(sgColumns, &QTableWidget::cellDoubleClicked, this, [this] { sgColumnsDblClick(); });
}

// On the template page the result grid stays hidden until a search. Save is enabled only after New
// or Update, and Cancel or a finished save disables it again.
void TfmEditPL::buildTemplatePage() {
    tabUtilTemplate = named(new QWidget(pcUtil), "tabUtilTemplate");
    auto* page = new QVBoxLayout(tabUtilTemplate);
    auto* find = new QGridLayout;
    laTEmplate = named(new QLabel(tabUtilTemplate), "laTEmplate");
    laOpis = named(new QLabel(tabUtilTemplate), "laOpis");
    edTemplate = named(new QLineEdit(tabUtilTemplate), "edTemplate");
    laTEmplate->setBuddy(edTemplate);
    // The code is uppercased as it is typed, keeping the cursor in place. textEdited is not
    // emitted by setText, so the handler does not run again on its own change.
    connect(edTemplate, &QLineEdit::textEdited, edTemplate, [this](const QString& text) {
        const int cursor = edTemplate->cursorPosition();
        edTemplate->setText(text.toUpper());
        edTemplate->setCursorPosition(cursor);
    });
    edDesc = named(new QLineEdit(tabUtilTemplate), "edDesc");
    btFindTpl = named(new QPushButton(QStringLiteral("Find template"), tabUtilTemplate), "btFindTpl");
    find->addWidget(laTEmplate, 0, 0);
    find->addWidget(edTemplate, 0, 1);
    find->addWidget(btFindTpl, 0, 2);
    find->addWidget(laOpis, 1, 0);
    find->addWidget(edDesc, 1, 1, 1, 2);
    find->setColumnStretch(1, 1);
    page->addLayout(find);

    dbgTemplate = named(new ui::TThemedDBGrid(tabUtilTemplate), "dbgTemplate");
    dbgTemplate->setReadOnly(true);
    dbgTemplate->setRowSelect(true);
    dbgTemplate->setColumns({{QStringLiteral("TPL_SIFRA"), QStringLiteral("TPL_SIFRA"), 90},
                             {QStringLiteral("TPL_DESC"), QStringLiteral("TPL_DESC"), 200}});
    dbgTemplate->hide();
    page->addWidget(dbgTemplate, 1);
    meTemplate = named(new QPlainTextEdit(tabUtilTemplate), "meTemplate");
    meTemplate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meTemplate->viewport()->installEventFilter(this);
    page->addWidget(meTemplate, 1);
    auto* buttons = new QHBoxLayout;
    btNew = named(new QPushButton(tabUtilTemplate), "btNew");
    btUpdate = named(new QPushButton(tabUtilTemplate), "btUpdate");
    btCopy = named(new QPushButton(tabUtilTemplate), "btCopy");
    btCancel = named(new QPushButton(tabUtilTemplate), "btCancel");
    btSaveTemplate = named(new QPushButton(tabUtilTemplate), "btSaveTemplate");
    btSaveTemplate->setEnabled(false);
    for (QPushButton* b : {btNew, btUpdate, btCopy, btCancel, btSaveTemplate})
        buttons->addWidget(b);
    page->addLayout(buttons);
    pcUtil->addWidget(tabUtilTemplate);

    quTemplate.setSqlText(queries::templates());
    quTemplate.declareVariable(QStringLiteral("template"), dbaccess::VariableType::String);
    quTemplate.setVariable(QStringLiteral("template"), QStringLiteral("%"));
    quTemplate.setReadOnly(true);

    connect(btFindTpl, &QPushButton::clicked, this, &TfmEditPL::btFindTplClick);
    connect(dbgTemplate, &ui::TThemedDBGrid::currentRowChanged, this, [this] { dsTemplateDataChange(); });
    connect(btNew, &QPushButton::clicked, this, &TfmEditPL::btNewClick);
    connect(btUpdate, &QPushButton::clicked, this, &TfmEditPL::btUpdateClick);
    connect(btCopy, &QPushButton::clicked, this, &TfmEditPL::btCopyClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmEditPL::btCancelClick);
    connect(btSaveTemplate, &QPushButton::clicked, this, &TfmEditPL::btSaveTemplateClick);
    // The memo holds at most 200 characters, as the template column does.
    connect(meTemplate, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = meTemplate->toPlainText();
        if (text.size() <= kTemplateTextLength)
            return;
        // The blocker keeps setPlainText from calling this handler again. Pasting 250 characters
        // leaves the first 200, with the cursor at the end.
        const QSignalBlocker blocker(meTemplate);
        meTemplate->setPlainText(text.left(kTemplateTextLength));
        meTemplate->moveCursor(QTextCursor::End);
    });
}

// The file page holds the compare editor meCompare with its own toolbar (font size, copy, paste,
// select all, find) and a two-panel status bar. Files are loaded into it through SpeedButton1.
void TfmEditPL::buildFilePage() {
    TabUtilFile = named(new QWidget(pcUtil), "TabUtilFile");
    auto* page = new QVBoxLayout(TabUtilFile);
    auto* bar = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(TabUtilFile, "SpeedButton1", QStyle::SP_DialogOpenButton,
                                  QStringLiteral("Open File"));
    meCompare = named(new ui::CodeEditor(TabUtilFile), "meCompare");
    using Command = ui::CodeEditorToolBar::Command;
    WPToolBar2 = named(new ui::CodeEditorToolBar(*meCompare, main_.dialogs(),
                                                 {Command::FontSize, Command::Copy, Command::Paste, Command::SelectAll,
                                                  Command::Find},
                                                 TabUtilFile),
                       "WPToolBar2");
    WPToolBar2->setIconSize(QSize(16, 16));
    bar->addWidget(SpeedButton1);
    bar->addWidget(WPToolBar2, 1);
    page->addLayout(bar);
    meCompare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(meCompare, 1);
    auto* status = named(new QWidget(TabUtilFile), "wpStatusBar");
    auto* panels = new QHBoxLayout(status);
    panels->setContentsMargins(4, 1, 4, 1);
    wpStatusFile = named(new QLabel(status), "wpStatusFile");
    wpStatusFile->setFixedWidth(80);
    wpStatusLine = named(new QLabel(status), "wpStatusLine");
    wpStatusLine->setMinimumWidth(200);
    panels->addWidget(wpStatusFile);
    panels->addWidget(wpStatusLine, 1);
    page->addWidget(status);
    pcUtil->addWidget(TabUtilFile);

    connect(SpeedButton1, &QToolButton::clicked, this, &TfmEditPL::OpenFile);
    // Every caret move in the compare editor refreshes its status bar.
    connect(meCompare, &ui::CodeEditor::cursorPositionChanged, this, &TfmEditPL::meCompareClick);
}

void TfmEditPL::spErrorsClick() {
    main_.windowOpeners.open(QStringLiteral("fmErrors"));
}

// Toggles the panel. Showing it stores the window width in SirinaAll, moves the window to x = 70,
// widens it by SirinaLeft and reads the user list on the worker; a 620-wide window with SirinaLeft
// 480 becomes 1100 wide. Hiding it stores the panel's width as SirinaLeft for next time, moves to
// pozicijaLeft and shrinks back to SirinaAll.
void TfmEditPL::spDataBaseClick() {
    if (paPLUtil->isHidden()) {
        SirinaAll = width();
        move(70, y());
        resize(SirinaAll + SirinaLeft, height());
        paPLUtil->show();
        paSplit->setSizes({SirinaAll, SirinaLeft});
        auto users = std::make_shared<QStringList>();
        postToolWork([this, users] { *users = EditPLTools::users(quUsers); },
                     [this, users] {
                         // The blocker keeps clear and addItems from emitting change signals.
                         const QSignalBlocker blocker(lcbUsers);
                         lcbUsers->clear();
                         lcbUsers->addItems(*users);
                         // No user is chosen at first, so no table read starts until the user
                         // picks one.
                         lcbUsers->setCurrentIndex(-1);
                     });
        return;
    }
    SirinaLeft = paPLUtil->width();
    move(pozicijaLeft, y());
    paPLUtil->hide();
    resize(SirinaAll, height());
    // Closing the data sets is no call on the session, but a worker may still be reading them.
    postToolWork([this] {
        quUsers.close();
        quTables.close();
    }, {});
}

void TfmEditPL::spUtilStructureClick() {
    pcUtil->setCurrentWidget(tabUtilTable);
}

void TfmEditPL::spUtilTemplateClick() {
    pcUtil->setCurrentWidget(tabUtilTemplate);
}

void TfmEditPL::spUtilFileClick() {
    pcUtil->setCurrentWidget(TabUtilFile);
}

void TfmEditPL::lcbUsersEnter() {
    // Entering the user list drops the open table data set.
    quTables.close();
}

// Reads the chosen user's tables. Nothing happens before the user list is open or while no user is
// chosen. Each table's owner is stored as the item's data, and the columns read, the constraints
// window and the references window take it from there.
void TfmEditPL::lcbUsersExit() {
    if (!quUsers.isOpen() || lcbUsers->currentIndex() < 0)
        return;
    auto tables = std::make_shared<QList<EditPLTools::Table>>();
    // The user name is captured at the time of the choice, so later changes to the combo do not
    // alter this read.
    postToolWork([this, tables, user = lcbUsers->currentText()] { *tables = EditPLTools::tables(quTables, user); },
                 [this, tables] {
                     const QSignalBlocker blocker(lcbTables);
                     lcbTables->clear();
                     for (const EditPLTools::Table& table : *tables)
                         lcbTables->addItem(table.name, table.owner);
                     lcbTables->setCurrentIndex(-1);
                 });
}

// Reads the chosen table's columns by owner (item data) and name (item text). The grid is resized
// to the number of columns read, so rows left over from an earlier table are dropped.
void TfmEditPL::lcbTablesCloseUp() {
    if (lcbTables->currentIndex() < 0)
        return;
    auto columns = std::make_shared<QList<EditPLTools::Column>>();
    postToolWork([this, columns, owner = lcbTables->currentData().toString(), table = lcbTables->currentText()] {
        *columns = EditPLTools::columns(quColumns, owner, table);
    },
                 [this, columns] {
                     sgColumns->setRowCount(static_cast<int>(columns->size()));
                     int row = 0;
                     for (const EditPLTools::Column& column : *columns) {
                         sgColumns->setItem(row, 0, new QTableWidgetItem(column.name));
                         sgColumns->setItem(row, 1, new QTableWidgetItem(column.dataType));
                         sgColumns->setItem(row, 2, new QTableWidgetItem(column.length));
                         ++row;
                     }
                 });
}

// Inserts the selected column names at the caret, each prefixed with the clipboard text and joined
// by ", ". With clipboard "t." and rows ID and NAME selected, it inserts "t.ID, t.NAME"; with no
// row selected, it inserts an empty string.
void TfmEditPL::spInsertClick() {
    const QString prefix = workspace::Workspace::getClipboard();
    QStringList names;
    for (int row = 0; row < sgColumns->rowCount(); ++row) {
        if (sgColumns->selectionModel()->isRowSelected(row, {}) && sgColumns->item(row, 0))
            names << prefix + sgColumns->item(row, 0)->text();
    }
    mePLSQL->insertAtCaret(names.join(QStringLiteral(", ")));
}

void TfmEditPL::sgColumnsDblClick() {
    const int row = sgColumns->currentRow();
    if (row < 0 || !sgColumns->item(row, 0))
        return;
    // Inserts one name with the clipboard prefix and a trailing comma, e.g. "t.ID,".
    mePLSQL->insertAtCaret(workspace::Workspace::getClipboard() + sgColumns->item(row, 0)->text() + u',');
}

// open() shows the window without waiting for it. With no table chosen, owner and table are both
// empty strings.
TfmTableContent* TfmEditPL::btConstraintsClick() {
    auto* window = new TfmTableContent(main_, this);
    window->cUpor = lcbTables->currentData().toString();
    window->cTabela = lcbTables->currentText();
    window->open();
    return window;
}

TfmRef* TfmEditPL::btRefClick() {
    auto* window = new TfmRef(main_, this);
    window->currUser = lcbTables->currentData().toString();
    window->currTable = lcbTables->currentText();
    window->open();
    return window;
}

void TfmEditPL::btFindTplClick() {
    // The grid is detached while the worker reopens quTemplate and attached again in done, which
    // then fills the fields from the current row.
    dbgTemplate->setDataSet(nullptr);
    postToolWork([this, prefix = edTemplate->text()] { EditPLTools::findTemplates(quTemplate, prefix); },
                 [this] {
                     dbgTemplate->setDataSet(&quTemplate);
                     dbgTemplate->show();
                     dsTemplateDataChange();
                 });
}

void TfmEditPL::dsTemplateDataChange() {
    // Nothing is shown while the data set is closed or has no rows.
    if (!quTemplate.isOpen() || quTemplate.isEmpty())
        return;
    meTemplate->setPlainText(quTemplate.field(QStringLiteral("TPL_CONT")).asString());
    edTemplate->setText(quTemplate.field(QStringLiteral("TPL_SIFRA")).asString());
    edDesc->setText(quTemplate.field(QStringLiteral("TPL_DESC")).asString());
}

void TfmEditPL::btNewClick() {
    edTemplate->clear();
    edDesc->clear();
    // New leaves btNew enabled, which btSaveTemplateClick reads as an insert; the memo keeps its
    // text as a starting point.
    btFindTpl->setEnabled(false);
    btUpdate->setEnabled(false);
    dbgTemplate->hide();
    btSaveTemplate->setEnabled(true);
    meTemplate->setEnabled(true);
}

void TfmEditPL::btUpdateClick() {
    btFindTpl->setEnabled(false);
    // Disabling New marks the following save as an update rather than an insert.
    btNew->setEnabled(false);
    dbgTemplate->hide();
    btSaveTemplate->setEnabled(true);
    meTemplate->setEnabled(true);
}

void TfmEditPL::btCancelClick() {
    // Leaves either mode: every button and the memo are enabled again, Save is disabled and the
    // code and description are cleared.
    dbgTemplate->hide();
    btSaveTemplate->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{btNew, btUpdate, btFindTpl, meTemplate})
        w->setEnabled(true);
    edTemplate->clear();
    edDesc->clear();
}

void TfmEditPL::btSaveTemplateClick() {
    // New is enabled unless Update chose the row to change.
    const bool inserting = btNew->isEnabled();
    if (!toolWork_->admitClick(main_.osOracle))
        return;
    // Code, description and text are captured at the click, so edits made during the write do not
    // change what is saved. The buttons are re-enabled only in done.
    postToolWork([this, inserting, code = edTemplate->text(), description = edDesc->text(), content = meTemplate->toPlainText()] {
        EditPLTools::saveTemplate(quUpdate, inserting, code, description, content);
    },
                 [this] {
                     dbgTemplate->hide();
                     btSaveTemplate->setEnabled(false);
                     for (QPushButton* b : {btNew, btUpdate, btFindTpl})
                         b->setEnabled(true);
                 });
}

void TfmEditPL::btCopyClick() {
    // The template text is inserted the same way as a macro, through prepareInsertTemplate with
    // new lines.
    appendEditorText(true, meTemplate->toPlainText());
}

void TfmEditPL::meTemplateDblClick() {
    dbgTemplate->hide();
}

// Loads a file into the compare pane, starting in the last edit folder. Cancelling the dialog
// clears the pane, and a failed load clears it and shows neObstaja with the path.
void TfmEditPL::OpenFile() {
    odCompare.initialFolder = main_.TmpCurrentEditInitDir;
    const QString path = main_.dialogs().openFile(odCompare);
    if (path.isEmpty()) {
        meCompare->clear();
        return;
    }
    if (!meCompare->loadFromFile(localPath(path))) {
        meCompare->clear();
        ui::showError(main_.dialogs(), neObstaja + QStringLiteral(": ") + path);
    }
}

void TfmEditPL::meCompareClick() {
    wpStatusFile->setText(nizFile);
    // This repeats the compare-pane part of updateEditStatus, with the caret line shown 1-based.
    wpStatusLine->setText(nizLine + QString::number(meCompare->caretLine() + 1));
}

} // namespace sqltools
