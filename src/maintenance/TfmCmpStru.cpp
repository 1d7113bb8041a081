// The structure compare window's creation, layout, first activation and closing.
#include "maintenance/TfmCmpStru.h"

#include "maintenance/StructureDump.h"
#include "ui/CodeEditor.h"
#include "ui/CodeEditorToolBar.h"
#include "ui/NamedWidgets.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace maintenance {

using ui::named;

namespace {

// The types a dump can be made of; "TRIGGER " keeps the blank the package is given.
const QStringList kTypes = {QStringLiteral("ALL"),       QStringLiteral("TABLE"),        QStringLiteral("TRIGGER "),
                            QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"),     QStringLiteral("PACKAGE"),
                            QStringLiteral("PACKAGE BODY"), QStringLiteral("SEQUENCE"), QStringLiteral("INDEX")};

// The edit keeps what is typed in upper case, as the dictionary holds the names.
void forceUpperCase(QLineEdit* edit) {
    // textEdited fires only for the user's typing, never for setText, so upper-casing here does
    // not call itself again. The cursor is put back because setText moves it to the end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int cursor = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(cursor);
    });
}

QPushButton* searchButton(QWidget* parent, const char* name) {
    auto* button = named(new QPushButton(QStringLiteral("..."), parent), name);
    // With autoDefault off, Enter in an edit of the dialog does not press this button.
    button->setAutoDefault(false);
    button->setFixedWidth(32);
    return button;
}

} // namespace

TfmCmpStru::TfmCmpStru(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), pckStrukture(main.osOracle, StructureDump::packageName()), main_(main) {
    setObjectName(QStringLiteral("fmCmpStru"));
    // The window deletes itself when it closes, so a caller must not keep its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Compare structure"));
    resize(760, 560);

    auto* layout = new QVBoxLayout(this);
    buildMenuAndToolBar();
    pcCmp = named(new QStackedWidget(this), "pcCmp");
    // buildEditorPage fills the member pointers through its reference parameters, so both file
    // pages share the same layout code.
    tabSource = buildEditorPage("tabSource", laFileSource, edFileSource, btSourceSearch, meSource, tbSource,
                                "laFileSource", "edFileSource", "btSourceSearch", "meSource");
    tabDest = buildEditorPage("tabDest", laFileDest, edFileDest, btDestSearch, meDest, tbDest, "laFileDest",
                              "edFileDest", "btDestSearch", "meDest");
    buildCreatePage();
    buildComparePage();
    // The pages are stacked here, and showPage later selects them by widget, not by index.
    for (QWidget* page : {tabSource, tabDest, TabCreateSource, TabCompare})
        pcCmp->addWidget(page);
    // The stack stays hidden until a page is chosen; until then laIntro takes its space.
    pcCmp->hide();
    laIntro = named(new QLabel(this), "laIntro");
    laIntro->setWordWrap(true);
    laIntro->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    laIntro->setMargin(12);
    layout->addWidget(laIntro, 1);
    layout->addWidget(pcCmp, 1);
    connect(btSourceSearch, &QPushButton::clicked, this, &TfmCmpStru::btSourceSearchClick);
    connect(btDestSearch, &QPushButton::clicked, this, &TfmCmpStru::btDestSearchClick);
    layout->addStretch();

    // Opening and saving a dump share the .sfg filter, while the difference file uses .dfr.
    for (platform::FileDialogRequest* request : {&dlgOpen, &dlgSaveAs}) {
        request->filter = QStringLiteral("SFG|*.sfg");
        request->defaultExtension = QStringLiteral("sfg");
    }
    sdDiff.filter = QStringLiteral("DFR|*.dfr");
    sdDiff.defaultExtension = QStringLiteral("dfr");

    tiStart = named(new QTimer(this), "tiStart");
    tiStart->setSingleShot(true);
    // The one-second single shot is started only by FormActivate in automatic mode, and it begins
    // the automatic run.
    tiStart->setInterval(1000);
    connect(tiStart, &QTimer::timeout, this, &TfmCmpStru::tiStartTimer);

    // Both runner outcomes go to dumpStepEnded with the run number. The error is present only when
    // the step failed.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { dumpStepEnded(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { dumpStepEnded(run, error); });

    // FormCreate comes last, because it fills widgets that are built above.
    FormCreate();
}

TfmCmpStru::~TfmCmpStru() = default;

void TfmCmpStru::buildMenuAndToolBar() {
    mmCmp = named(new QMenuBar(this), "mmCmp");
    mmFile = named(mmCmp->addMenu(QStringLiteral("&File")), "mmFile");
    mmShowOriginal = named(mmFile->addAction(QStringLiteral("Show Original")), "mmShowOriginal");
    mmShowCurrent = named(mmFile->addAction(QStringLiteral("Show Current")), "mmShowCurrent");
    mmCreate = named(mmFile->addAction(QStringLiteral("Create ")), "mmCreate");
    mmCompare = named(mmCmp->addAction(QStringLiteral("&Compare")), "mmCompare");
    mmExit = named(mmCmp->addAction(QStringLiteral("&Exit")), "mmExit");
    // layout() is the QVBoxLayout the constructor made before calling this method; called earlier,
    // it would be null. The static_cast below relies on the same layout.
    layout()->setMenuBar(mmCmp);

    auto* bar = new QHBoxLayout;
    spOpen = ui::toolButton(this, "spOpen", QStyle::SP_DialogOpenButton, QStringLiteral("Open original script"));
    spDest = ui::toolButton(this, "spDest", QStyle::SP_FileDialogContentsView, QStringLiteral("Open current script"));
    spCreate = ui::toolButton(this, "spCreate", QStyle::SP_FileDialogNewFolder, QStringLiteral("Create script"));
    spCompare = ui::toolButton(this, "spCompare", QStyle::SP_FileDialogDetailedView, QStringLiteral("Compare"));
    laKind = named(new QLabel(this), "laKind");
    QFont bold = laKind->font();
    bold.setBold(true);
    laKind->setFont(bold);
    for (QToolButton* button : {spOpen, spDest, spCreate, spCompare})
        bar->addWidget(button);
    bar->addSpacing(16);
    bar->addWidget(laKind);
    bar->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);

    connect(mmShowOriginal, &QAction::triggered, this, &TfmCmpStru::spOpenClick);
    connect(mmShowCurrent, &QAction::triggered, this, &TfmCmpStru::spDestClick);
    connect(mmCreate, &QAction::triggered, this, &TfmCmpStru::spCreateClick);
    connect(mmCompare, &QAction::triggered, this, &TfmCmpStru::spCompareClick);
    // Exit goes through close(), so closeEvent's refusal while a dump is running applies to it
    // too.
    connect(mmExit, &QAction::triggered, this, &QWidget::close);
    connect(spOpen, &QToolButton::clicked, this, &TfmCmpStru::spOpenClick);
    connect(spDest, &QToolButton::clicked, this, &TfmCmpStru::spDestClick);
    connect(spCreate, &QToolButton::clicked, this, &TfmCmpStru::spCreateClick);
    connect(spCompare, &QToolButton::clicked, this, &TfmCmpStru::spCompareClick);
}

QWidget* TfmCmpStru::buildEditorPage(const char* name, QLabel*& label, QLineEdit*& edit, QPushButton*& search,
                                     ui::CodeEditor*& editor, ui::CodeEditorToolBar*& bar, const char* labelName,
                                     const char* editName, const char* searchName, const char* editorName) {
    auto* page = named(new QWidget(pcCmp), name);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    label = named(new QLabel(QStringLiteral("File:"), page), labelName);
    edit = named(new QLineEdit(page), editName);
    // The file name is read-only on these pages; it is set by the "..." button.
    edit->setReadOnly(true);
    search = searchButton(page, searchName);
    row->addWidget(label);
    row->addWidget(edit, 1);
    row->addWidget(search);
    column->addLayout(row);
    editor = named(new ui::CodeEditor(page), editorName);
    // The toolbar offers only these commands for this editor.
    bar = new ui::CodeEditorToolBar(*editor, main_.dialogs(),
                                    {ui::CodeEditorToolBar::Command::FontSize, ui::CodeEditorToolBar::Command::Undo,
                                     ui::CodeEditorToolBar::Command::Copy, ui::CodeEditorToolBar::Command::Cut,
                                     ui::CodeEditorToolBar::Command::Paste, ui::CodeEditorToolBar::Command::SelectAll,
                                     ui::CodeEditorToolBar::Command::Find},
                                    page);
    column->addWidget(bar);
    column->addWidget(editor, 1);
    return page;
}

void TfmCmpStru::buildCreatePage() {
    TabCreateSource = named(new QWidget(pcCmp), "TabCreateSource");
    auto* column = new QVBoxLayout(TabCreateSource);
    column->setContentsMargins(0, 0, 0, 0);
    auto* edits = new QGridLayout;
    laUser = named(new QLabel(QStringLiteral("User:"), TabCreateSource), "laUser");
    edUser = named(new QLineEdit(TabCreateSource), "edUser");
    // Names are upper-cased while typed, to match the dictionary.
    forceUpperCase(edUser);
    laName = named(new QLabel(QStringLiteral("Name:"), TabCreateSource), "laName");
    edName = named(new QLineEdit(QStringLiteral("%"), TabCreateSource), "edName");
    laType = named(new QLabel(QStringLiteral("Type:"), TabCreateSource), "laType");
    cbType = named(new QComboBox(TabCreateSource), "cbType");
    cbType->addItems(kTypes);
    // TABLE is preselected from kTypes.
    cbType->setCurrentText(QStringLiteral("TABLE"));
    btCreateScript = named(new QPushButton(QStringLiteral("Create script"), TabCreateSource), "btCreateScript");
    btCreateScript->setToolTip(QStringLiteral("Create script"));
    btCreateScript->setAutoDefault(false);
    spSave = ui::toolButton(TabCreateSource, "spSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    // The save button starts disabled.
    spSave->setEnabled(false);
    laStatus = named(new QLabel(TabCreateSource), "laStatus");
    laStatus->setStyleSheet(QStringLiteral("color: red"));
    edits->addWidget(laUser, 0, 0);
    edits->addWidget(edUser, 0, 1);
    edits->addWidget(laName, 1, 0);
    edits->addWidget(edName, 1, 1);
    edits->addWidget(laType, 2, 0);
    edits->addWidget(cbType, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btCreateScript);
    buttons->addWidget(spSave);
    buttons->addWidget(laStatus, 1);
    // The button row spans both grid columns under the three edit rows.
    edits->addLayout(buttons, 3, 0, 1, 2);
    edits->setColumnStretch(1, 1);
    column->addLayout(edits);
    meTemp = named(new QPlainTextEdit(TabCreateSource), "meTemp");
    meTemp->setReadOnly(true);
    meTemp->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(meTemp, 1);

    connect(btCreateScript, &QPushButton::clicked, this, &TfmCmpStru::btCreateScriptClick);
    connect(spSave, &QToolButton::clicked, this, &TfmCmpStru::spSaveClick);
}

void TfmCmpStru::buildComparePage() {
    TabCompare = named(new QWidget(pcCmp), "TabCompare");
    auto* column = new QVBoxLayout(TabCompare);
    column->setContentsMargins(0, 0, 0, 0);
    auto* files = new QGridLayout;
    laSource = named(new QLabel(QStringLiteral("Source:"), TabCompare), "laSource");
    edfSource = named(new QLineEdit(TabCompare), "edfSource");
    btSource = searchButton(TabCompare, "btSource");
    laDest = named(new QLabel(QStringLiteral("Original:"), TabCompare), "laDest");
    edfDest = named(new QLineEdit(TabCompare), "edfDest");
    btDest = searchButton(TabCompare, "btDest");
    files->addWidget(laSource, 0, 0);
    files->addWidget(edfSource, 0, 1);
    files->addWidget(btSource, 0, 2);
    files->addWidget(laDest, 1, 0);
    files->addWidget(edfDest, 1, 1);
    files->addWidget(btDest, 1, 2);
    files->setColumnStretch(1, 1);
    column->addLayout(files);

    auto* buttons = new QHBoxLayout;
    btCompare = named(new QPushButton(QStringLiteral("Compare"), TabCompare), "btCompare");
    btSaveDiff = named(new QPushButton(QStringLiteral("&Save differences"), TabCompare), "btSaveDiff");
    // Save differences and Print start disabled; FormCreate disables btSaveDiff again.
    btSaveDiff->setEnabled(false);
    sbPrint = named(new QPushButton(QStringLiteral("Print"), TabCompare), "sbPrint");
    sbPrint->setEnabled(false);
    for (QPushButton* button : {btCompare, btSaveDiff, sbPrint}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);

    auto* split = new QSplitter(Qt::Vertical, TabCompare);
    // The table starts with no rows and three columns.
    sgError = named(new QTableWidget(0, 3, split), "sgError");
    sgError->verticalHeader()->hide();
    sgError->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgError->setSelectionMode(QAbstractItemView::SingleSelection);
    sgError->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns 0 to 2 get widths of 80, 89 and 506, and the last one also stretches to fill the
    // width.
    const int widths[] = {80, 89, 506};
    for (int c = 0; c < 3; ++c)
        sgError->setColumnWidth(c, widths[c]);
    sgError->horizontalHeader()->setStretchLastSection(true);
    meError = named(new QPlainTextEdit(split), "meError");
    meError->setReadOnly(true);
    meError->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With stretch factors of 3 and 1, the table gets three quarters of any extra height and the
    // text gets one quarter.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    column->addWidget(split, 1);

    connect(btSource, &QPushButton::clicked, this, &TfmCmpStru::btSourceSearchClick);
    connect(btDest, &QPushButton::clicked, this, &TfmCmpStru::btDestSearchClick);
    connect(btCompare, &QPushButton::clicked, this, &TfmCmpStru::btCompareClick);
    // Enter in a compare edit loads the typed path into the matching editor. The edit's
    // loaded-text member is passed by reference so loadTyped can update it.
    connect(edfSource, &QLineEdit::returnPressed, this, [this] { loadTyped(meSource, edfSource, loadedSourceText_); });
    connect(edfDest, &QLineEdit::returnPressed, this, [this] { loadTyped(meDest, edfDest, loadedDestText_); });
    connect(btSaveDiff, &QPushButton::clicked, this, &TfmCmpStru::btSaveDiffClick);
    // Only the new current row is passed on; the other arguments of the signal are dropped.
    connect(sgError, &QTableWidget::currentCellChanged, this, [this](int row) { sgErrorSelect(row); });
}

// FormCreate runs from the constructor. pAuto, pNapake and pShraniDir are reset here, so values a
// caller sets after construction are kept.
void TfmCmpStru::FormCreate() {
    pAuto = false;
    pNapake = false;
    pShraniDir.clear();
    setCaptions();
    edUser->setText(main_.connUser);
    laStatus->clear();
    laKind->clear();
    btSaveDiff->setEnabled(false);
    meSource->clear();
    meDest->clear();
    // The connected user and server are appended to the title setCaptions set; for example, user U
    // on server S adds "  (U@S)".
    setWindowTitle(windowTitle() + QStringLiteral("  (") + main_.connUser + u'@' + main_.connServer + u')');
}

bool TfmCmpStru::event(QEvent* e) {
    // The first activation follows the first showing at once where a window manager activates
    // new windows; without one a window may never be activated, so showing counts as well.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && firstTime_))
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return QDialog::event(e);
}

void TfmCmpStru::FormActivate() {
    // Only the first activation acts, so the automatic run's timer can start at most once per
    // window.
    if (!firstTime_)
        return;
    firstTime_ = false;
    if (pAuto)
        tiStart->start();
}

void TfmCmpStru::showPage(QWidget* page, const QString& kind) {
    // The intro is swapped for the stack, and the page's kind text is shown in the toolbar.
    pcCmp->setCurrentWidget(page);
    laIntro->hide();
    pcCmp->show();
    laKind->setText(kind);
}

void TfmCmpStru::hidePages() {
    pcCmp->hide();
    laIntro->show();
    laKind->clear();
}

void TfmCmpStru::spOpenClick() {
    showPage(tabSource, nizSrc);
}

void TfmCmpStru::spDestClick() {
    showPage(tabDest, nizDest);
}

void TfmCmpStru::spCreateClick() {
    showPage(TabCreateSource, nizCrSrc);
}

void TfmCmpStru::spCompareClick() {
    showPage(TabCompare, nizCmp);
}

bool TfmCmpStru::refuseWhileDumping() {
    // While the runner is busy, a message in the current language is shown and true is returned so
    // the caller refuses.
    if (idle())
        return false;
    ui::showMessage(main_.dialogs(), main_.currLanguage == QStringLiteral("SLO")
                    ? QStringLiteral("Shema se še bere. Počakaj, da se branje konča.")
                    : QStringLiteral("The structure is still being read. Wait until the reading ends."));
    return true;
}

void TfmCmpStru::closeEvent(QCloseEvent* e) {
    if (refuseWhileDumping()) {
        // Ignoring the event keeps the window open and alive while the dump is still running.
        e->ignore();
        return;
    }
    // The timer is stopped so the automatic run cannot start once the window is closing.
    tiStart->stop();
    QDialog::closeEvent(e);
}

void TfmCmpStru::reject() {
    // Esc arrives here rather than in closeEvent, so the same refusal is checked before the dialog
    // is dismissed.
    if (refuseWhileDumping())
        return;
    QDialog::reject();
}

} // namespace maintenance
