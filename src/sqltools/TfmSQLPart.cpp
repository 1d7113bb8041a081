// The script worksheet's creation, layout, language, keys, files and closing.
#include "sqltools/TfmSQLPart.h"

#include "platform/WindowsPath.h"
#include "ui/CodeEditor.h"
#include "ui/CommitButtons.h"
#include "ui/DataSetNavigator.h"
#include "ui/NamedWidgets.h"
#include "ui/SessionQueue.h"
#include "ui/TThemedDBGrid.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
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

using ui::named;
using ui::toolButton;

TfmSQLPart::TfmSQLPart(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quDyn(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmSQLPart"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("WorkSheet-SCRIPT"));
    resize(760, 600);

    quDyn.setReadBuffer(50);
    quDyn.setQueryAllRecords(false);

    buildMenu();
    buildPages();
    buildButtons();

    tiStart = named(new QTimer(this), "tiStart");
    tiStart->setSingleShot(true);
    tiStart->setInterval(1000);

    commitButtons_ = new ui::CommitButtons(btCommit, btRollback, this);
    commitButtons_->setTarget(&main_.osOracle, {&quDyn});
    commitButtons_->follow(dgResult->dataModel());
    sessionWork_ = new ui::SessionQueue(*this, main_);
    connectHandlers();
    FormCreate();
}

TfmSQLPart::~TfmSQLPart() {
    // The grid lets go of the data set before it goes.
    dgResult->setDataSet(nullptr);
}

void TfmSQLPart::buildMenu() {
    mmMain = named(new QMenuBar(this), "mmMain");
    mmFile = named(mmMain->addMenu(QStringLiteral("&File")), "mmFile");
    mmLoad = named(mmFile->addAction(QStringLiteral("&Load")), "mmLoad");
    mmSaveAs = named(mmFile->addAction(QStringLiteral("&Save As")), "mmSaveAs");
    mmNew = named(mmFile->addAction(QStringLiteral("&New")), "mmNew");
    mmExecute = named(mmMain->addAction(QStringLiteral("&Execute")), "mmExecute");
    mmExit = named(mmMain->addAction(QStringLiteral("E&xit")), "mmExit");
}

void TfmSQLPart::buildPages() {
    // The pages have no tabs: the window turns them.
    pcPart = named(new QStackedWidget(this), "pcPart");
    tabResult = named(new QWidget(pcPart), "tabResult");
    auto* result = new QVBoxLayout(tabResult);
    result->setContentsMargins(0, 0, 0, 0);
    dgResult = named(new ui::TThemedDBGrid(tabResult), "dgResult");
    spShraniVText = toolButton(tabResult, "spShraniVText", QStyle::SP_FileDialogDetailedView, QStringLiteral("Grid to text"));
    result->addWidget(dgResult, 1);
    result->addWidget(spShraniVText, 0, Qt::AlignLeft);
    tabMemo = named(new QWidget(pcPart), "tabMemo");
    auto* memo = new QVBoxLayout(tabMemo);
    memo->setContentsMargins(0, 0, 0, 0);
    MeResult = named(new QPlainTextEdit(tabMemo), "MeResult");
    MeResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    MeResult->setFont(QFont(QStringLiteral("Courier New"), 9));
    memo->addWidget(MeResult);
    pcPart->addWidget(tabResult);
    pcPart->addWidget(tabMemo);
}

void TfmSQLPart::buildButtons() {
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(mmMain);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(pcPart);

    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    spExe = toolButton(lower, "spExe", QStyle::SP_MediaPlay, QStringLiteral("Execute Current Statement"));
    spBack = toolButton(lower, "spBack", QStyle::SP_ArrowUp, QStringLiteral("Previous"));
    spNext = toolButton(lower, "spNext", QStyle::SP_ArrowDown, QStringLiteral("Next"));
    spEdit = toolButton(lower, "spEdit", QStyle::SP_FileDialogContentsView, QStringLiteral("Edit SQL Statements"));
    spEdit->setCheckable(true);
    spClearMemo = toolButton(lower, "spClearMemo", QStyle::SP_DialogResetButton, QStringLiteral("Clear Text"));
    spAll = toolButton(lower, "spAll", QStyle::SP_MediaSeekForward, QStringLiteral("Execute all scripts"));
    for (QToolButton* button : {spExe, spBack, spNext, spEdit, spClearMemo, spAll})
        left->addWidget(button);
    left->addStretch();
    mePart = named(new ui::CodeEditor(lower), "mePart");
    mePart->setWrapMode(QsciScintilla::WrapNone);
    mePart->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lowerLayout->addLayout(left);
    lowerLayout->addWidget(mePart, 1);
    splitter->addWidget(lower);
    splitter->setSizes({300, 260});
    layout->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    btCommit = named(new QPushButton(QStringLiteral("&Commit"), this), "btCommit");
    btRollback = named(new QPushButton(QStringLiteral("&Rollback"), this), "btRollback");
    for (QPushButton* button : {btCommit, btRollback}) {
        button->setEnabled(false);
        button->setAutoDefault(false);
    }
    oNavigator = named(new ui::DataSetNavigator(this), "oNavigator");
    oNavigator->setModel(dgResult->dataModel());
    using Button = ui::DataSetNavigator::Button;
    oNavigator->setVisibleButtons({Button::Insert, Button::Delete, Button::Edit, Button::Cancel, Button::Refresh});
    bottom->addWidget(btCommit);
    bottom->addWidget(btRollback);
    bottom->addStretch();
    bottom->addWidget(oNavigator);
    layout->addLayout(bottom);
}

void TfmSQLPart::connectHandlers() {
    connect(mmLoad, &QAction::triggered, this, &TfmSQLPart::mmLoadClick);
    connect(mmSaveAs, &QAction::triggered, this, &TfmSQLPart::mmSaveAsClick);
    connect(mmNew, &QAction::triggered, this, &TfmSQLPart::mmNewClick);
    connect(mmExecute, &QAction::triggered, this, &TfmSQLPart::mmExecuteClick);
    connect(mmExit, &QAction::triggered, this, &TfmSQLPart::mmExitClick);
    connect(spExe, &QToolButton::clicked, this, &TfmSQLPart::spExeClick);
    connect(spBack, &QToolButton::clicked, this, &TfmSQLPart::spBackClick);
    connect(spNext, &QToolButton::clicked, this, &TfmSQLPart::spNextClick);
    connect(spAll, &QToolButton::clicked, this, &TfmSQLPart::spAllClick);
    connect(spEdit, &QToolButton::clicked, this, &TfmSQLPart::spEditClick);
    connect(spClearMemo, &QToolButton::clicked, this, &TfmSQLPart::spClearMemoClick);
    connect(spShraniVText, &QToolButton::clicked, this, &TfmSQLPart::spShraniVTextClick);
    connect(btCommit, &QPushButton::clicked, this, &TfmSQLPart::btCommitClick);
    connect(btRollback, &QPushButton::clicked, this, &TfmSQLPart::btRollbackClick);
    connect(tiStart, &QTimer::timeout, this, &TfmSQLPart::tiStartTimer);
    connect(oNavigator, &ui::DataSetNavigator::clicked, commitButtons_, &ui::CommitButtons::navigatorClicked);
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { statementDone(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { statementDone(run, error); });
    mePart->installEventFilter(this);
    mePart->viewport()->installEventFilter(this);
}

void TfmSQLPart::FormCreate() {
    pAuto = false;
    setCaptions();
    lLastPoz = -1;
    lIzvediVse = false;
    pcPart->setCurrentWidget(tabMemo);
    dlgOpen.initialFolder = main_.CurrentPartInitDir;
    dlgOpen.defaultExtension = QStringLiteral("SQL");
    dlgOpen.filter = QStringLiteral("*.SQL|*.SQL");
    dlgSave.initialFolder = main_.CurrentPartInitDir;
    dlgSave.defaultExtension = QStringLiteral("sql");
    dlgSave.filter = QStringLiteral("*.sql|*.sql");
    setWindowTitle(windowTitle() + QStringLiteral("  (") + main_.connUser + u'@' + main_.connServer + u')');
    if (!main_.CurrentPartFile.isEmpty()) {
        QString folder = main_.CurrentPartInitDir;
        if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
            folder += u'\\';
        mePart->loadFromFile(localPath(folder + main_.CurrentPartFile));
    }
    setEditMode(true);
    // The main session is shared: only work this window's statements left open is its own.
    commitButtons_->setOwnership([this] { return main_.mainTransaction.holds(this); },
                                 [this] { main_.mainTransaction.settle(); });
    connect(&main_.mainTransaction, &workspace::MainTransaction::settled, this, [this](const QList<QObject*>& former) {
        if (former.contains(this))
            commitButtons_->enableCommitButtons(false);
    });
    commitButtons_->followTransaction();
}

void TfmSQLPart::setCaptions() {
    nizClear = QStringLiteral("Clear text buffer?");
    nizCommit = QStringLiteral("Commit current transaction?");
    nizEnd = QStringLiteral("END");
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    nizClear = QStringLiteral("Brisanje teksta ?");
    nizCommit = QStringLiteral("Potrdi transakcijo?");
    nizEnd = QStringLiteral("KONEC");
    mmFile->setTitle(QStringLiteral("&Datoteka"));
    mmLoad->setText(QStringLiteral("Naloži"));
    mmSaveAs->setText(QStringLiteral("Shrani kot"));
    mmNew->setText(QStringLiteral("Nova"));
    mmExecute->setText(QStringLiteral("&Izvedi"));
    mmExit->setText(main_.nizExit);
    btCommit->setText(main_.nizCommit);
    btRollback->setText(main_.nizRollback);
    spExe->setToolTip(QStringLiteral("Izvedi"));
    spBack->setToolTip(QStringLiteral("Prejšnji ukaz"));
    spNext->setToolTip(QStringLiteral("Naslednji ukaz"));
    spEdit->setToolTip(QStringLiteral("Ažuriranje"));
    spClearMemo->setToolTip(QStringLiteral("Brisanje"));
    spAll->setToolTip(QStringLiteral("Izvajanje vseh ukazov"));
}

bool TfmSQLPart::event(QEvent* e) {
    // Without a window manager a window may never be activated: showing counts as well. The
    // automatic run starts from its own timer, never inside the event.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && firstActivation_)) {
        firstActivation_ = false;
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
    return QDialog::event(e);
}

void TfmSQLPart::FormActivate() {
    // One automatic run per window, whatever activates it later.
    if (!pAuto || autoStarted_)
        return;
    autoStarted_ = true;
    tiStart->start();
}

void TfmSQLPart::setEditMode(bool on) {
    spEdit->setChecked(on);
    mePart->setReadOnly(!on);
    spClearMemo->setVisible(on);
}

void TfmSQLPart::spEditClick() {
    setEditMode(spEdit->isChecked());
}

bool TfmSQLPart::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && watched == mePart->viewport()) {
        // The editor's own double click (it selects a word) comes first.
        QTimer::singleShot(0, this, [this] { mePartDblClick(); });
        return false;
    }
    if (watched != mePart || (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride))
        return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::ShortcutOverride) {
        // Ctrl+Enter is the window's, not the editor's.
        const bool ctrlEnter = (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
                               && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        if (ctrlEnter && !spEdit->isChecked())
            e->accept();
        return false;
    }
    return mePartKeyDown(key->key(), key->modifiers());
}

bool TfmSQLPart::mePartKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (spEdit->isChecked() || isRunning())
        return false;
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        executeCurrentStatement();
        return true;
    }
    if (key == Qt::Key_F9) {
        executeCurrentStatement();
        return true;
    }
    if (!(modifiers & Qt::ControlModifier) && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        moveToStatement(key == Qt::Key_Down ? +1 : -1);
        return true;
    }
    return false;
}

void TfmSQLPart::mePartDblClick() {
    if (isRunning())
        return;
    selectStatementAtCaret();
    executeCurrentStatement();
}

// --- Files -------------------------------------------------------------------------------------

QString TfmSQLPart::localPath(const QString& path) {
    return platform::WindowsPath::fromEnvironment().toLocal(path);
}

void TfmSQLPart::mmLoadClick() {
    // The dialog works in this system's paths; the settings keep them as the program writes them.
    platform::FileDialogRequest request = dlgOpen;
    request.initialFolder = localPath(main_.CurrentPartInitDir);
    const QString chosen = main_.dialogs().openFile(request);
    if (chosen.isEmpty())
        return;
    mePart->clear();
    const QString shown = platform::WindowsPath::fromEnvironment().toWindows(chosen);
    if (!mePart->loadFromFile(chosen)) {
        ui::showError(main_.dialogs(), QStringLiteral("Cannot open file \"%1\".").arg(shown));
        return;
    }
    main_.FileDirName(shown, main_.CurrentPartFile, main_.CurrentPartInitDir);
}

void TfmSQLPart::mmSaveAsClick() {
    platform::FileDialogRequest request = dlgSave;
    request.initialFolder = localPath(main_.CurrentPartInitDir);
    request.fileName = currentFile;
    const QString chosen = main_.dialogs().saveFile(request);
    if (chosen.isEmpty())
        return;
    const QString shown = platform::WindowsPath::fromEnvironment().toWindows(chosen);
    if (!mePart->saveToFile(chosen)) {
        ui::showError(main_.dialogs(), QStringLiteral("Cannot create file \"%1\".").arg(shown));
        return;
    }
    main_.FileDirName(shown, main_.CurrentPartFile, main_.CurrentPartInitDir);
}

void TfmSQLPart::mmNewClick() {
    mePart->clear();
    main_.CurrentPartFile.clear();
}

void TfmSQLPart::spClearMemoClick() {
    if (!spEdit->isChecked())
        return;
    platform::MessageRequest request;
    request.text = nizClear;
    request.kind = platform::MessageKind::Confirmation;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    if (main_.dialogs().programMessage(request, main_.currLanguage) == platform::DialogResult::Yes)
        mePart->clear();
}

// --- Transaction and closing ---------------------------------------------------------------------

void TfmSQLPart::enableCommitButtons(bool enabled) {
    if (enabled)
        main_.mainTransaction.joined(this);
    commitButtons_->enableCommitButtons(enabled);
}

bool TfmSQLPart::sessionWorkIdle() const {
    return sessionWork_->isIdle();
}

void TfmSQLPart::btCommitClick() {
    commitButtons_->commit(*sessionWork_, [this](const dbaccess::OracleError& error) { ui::showError(main_.dialogs(), error.message()); });
}

void TfmSQLPart::btRollbackClick() {
    commitButtons_->rollback(*sessionWork_);
}

void TfmSQLPart::mmExitClick() {
    close();
}

void TfmSQLPart::closeEvent(QCloseEvent* e) {
    if (isRunning()) {
        // A run-all stops after the statement under way; the window closes when it has completed.
        closeAfterRun_ = true;
        e->ignore();
        return;
    }
    tiStart->stop();
    FormClose();
    // Accepted as it stands: the dialog's own close handling would reject, which closes again.
    QWidget::closeEvent(e);
}

void TfmSQLPart::reject() {
    close();
}

void TfmSQLPart::FormClose() {
    try {
        dbaccess::Session& session = main_.osOracle;
        // Another window's open work on the main session is that window's to settle.
        if (!session.isConnected() || !(btCommit->isEnabled() || main_.mainTransaction.holds(this)))
            return;
        platform::MessageRequest request;
        request.text = nizCommit;
        request.kind = platform::MessageKind::Confirmation;
        request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
        if (main_.dialogs().programMessage(request, main_.currLanguage) == platform::DialogResult::Yes)
            commitButtons_->commit();
        else
            commitButtons_->rollback();
    } catch (const dbaccess::OracleError&) {
        // Closing goes on whatever the server says.
    }
}

} // namespace sqltools
