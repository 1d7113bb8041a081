// The version check window's creation, layout, first activation (the automatic compare) and closing.
#include "deployment/TfmCheckVersion.h"

#include "deployment/WindowParts.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace deployment {

using parts::forceUpperCase;
using parts::named;

// The build steps must run before FormCreate, because FormCreate calls setCaptions, which writes
// to sgRes, the labels and the buttons. buildEdits must also come first among them: it installs
// the QVBoxLayout on TabVersion that buildButtons and buildResults fetch and cast.
TfmCheckVersion::TfmCheckVersion(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), check(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmCheckVersion"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Check VERSION of PL/SQL BLOCKS and EXISTENCE of OBJECTS"));
    resize(640, 520);

    auto* layout = new QVBoxLayout(this);
    pcMain = named(new QTabWidget(this), "pcMain");
    TabVersion = named(new QWidget(pcMain), "TabVersion");
    pcMain->addTab(TabVersion, QStringLiteral("Version Test"));
    TabExistence = named(new QWidget(pcMain), "TabExistence");
    auto* existence = new QVBoxLayout(TabExistence);
    existence->addWidget(new QLabel(QStringLiteral("NOT YET IMPLEMENTED "), TabExistence));
    pcMain->addTab(TabExistence, QStringLiteral("Existence of Objects"));
    // Index 1 is the Existence tab. It stays in the tab widget but is not offered to the user.
    pcMain->setTabVisible(1, false);
    layout->addWidget(pcMain);

    buildEdits();
    buildButtons();
    buildResults();

    // tiEnd is started only by the automatic run's commandEnded handler. The 100 ms single shot
    // then closes the window.
    tiEnd = named(new QTimer(this), "tiEnd");
    tiEnd->setSingleShot(true);
    tiEnd->setInterval(100);
    connect(tiEnd, &QTimer::timeout, this, &TfmCheckVersion::tiEndTimer);

    // Both outcomes of a runner job go to collected with their run number. Success passes
    // std::nullopt as the error, so collected handles the two cases in one place.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { collected(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { collected(run, error); });

    // Reads the workspace's saved values into the p* fields. A caller can still overwrite them, or
    // set pAuto, before showing the window, because they are applied only in FormActivate.
    FormCreate();
}

TfmCheckVersion::~TfmCheckVersion() = default;

void TfmCheckVersion::buildEdits() {
    auto* page = new QVBoxLayout(TabVersion);
    auto* edits = new QGridLayout;
    laOwner = named(new QLabel(QStringLiteral("Owner:"), TabVersion), "laOwner");
    // These texts are only defaults. FormActivate replaces them with any non-empty saved values.
    edOwner = named(new QLineEdit(QStringLiteral("PLOM"), TabVersion), "edOwner");
    forceUpperCase(edOwner);
    laVersionFile = named(new QLabel(QStringLiteral("Version File:"), TabVersion), "laVersionFile");
    edVerFile = named(new QLineEdit(QStringLiteral("C:\\ORVI_OSN.VER"), TabVersion), "edVerFile");
    laType = named(new QLabel(QStringLiteral("Type:"), TabVersion), "laType");
    edType = named(new QLineEdit(VersionCheck::defaultTypes(), TabVersion), "edType");
    forceUpperCase(edType);
    edits->addWidget(laOwner, 0, 0);
    edits->addWidget(edOwner, 0, 1);
    edits->addWidget(laVersionFile, 1, 0);
    edits->addWidget(edVerFile, 1, 1);
    edits->addWidget(laType, 2, 0);
    edits->addWidget(edType, 2, 1);
    page->addLayout(edits);

    // What is typed is what the next window starts with.
    connect(edOwner, &QLineEdit::editingFinished, this, [this] { main_.currVerOwner = edOwner->text(); });
    connect(edVerFile, &QLineEdit::editingFinished, this, [this] { main_.currVerFile = edVerFile->text(); });
    connect(edType, &QLineEdit::editingFinished, this, [this] { main_.currVerType = edType->text(); });
}

void TfmCheckVersion::buildButtons() {
    auto* row = new QHBoxLayout;
    btStart = named(new QPushButton(QStringLiteral("&Compare"), TabVersion), "btStart");
    btCrVerFile = named(new QPushButton(QStringLiteral("Create &Ver.File"), TabVersion), "btCrVerFile");
    brShowVersion = named(new QPushButton(QStringLiteral("&Show Version"), TabVersion), "brShowVersion");
    cbTimestamp = named(new QCheckBox(QStringLiteral("Compare Timestamp"), TabVersion), "cbTimestamp");
    btExit = named(new QPushButton(QStringLiteral("Exit"), TabVersion), "btExit");
    // In a QDialog, push buttons are auto-default, so Enter in an edit would press one of them.
    // Turning this off keeps Enter from starting a command.
    for (QPushButton* b : {btStart, btCrVerFile, brShowVersion, btExit})
        b->setAutoDefault(false);
    row->addWidget(btStart);
    row->addWidget(btCrVerFile);
    row->addWidget(brShowVersion);
    row->addWidget(cbTimestamp);
    row->addStretch();
    row->addWidget(btExit);
    // This cast relies on buildEdits having installed a QVBoxLayout on TabVersion.
    static_cast<QVBoxLayout*>(TabVersion->layout())->addLayout(row);

    connect(btStart, &QPushButton::clicked, this, &TfmCheckVersion::btStartClick);
    connect(btCrVerFile, &QPushButton::clicked, this, &TfmCheckVersion::btCrVerFileClick);
    connect(brShowVersion, &QPushButton::clicked, this, &TfmCheckVersion::brShowVersionClick);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
}

void TfmCheckVersion::buildResults() {
    auto* page = static_cast<QVBoxLayout*>(TabVersion->layout());
    laStat = named(new QLabel(TabVersion), "laStat");
    laStat->setStyleSheet(QStringLiteral("color: red"));
    // There are four columns, filled by showRows in this order: type, name, expected version,
    // actual version.
    sgRes = named(new QTableWidget(0, 4, TabVersion), "sgRes");
    sgRes->verticalHeader()->hide();
    sgRes->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgRes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {138, 158, 134, 144};
    for (int column = 0; column < 4; ++column)
        sgRes->setColumnWidth(column, widths[column]);
    // The grid and the file text stay hidden until a command has something to show.
    sgRes->hide();
    meText = named(new QPlainTextEdit(TabVersion), "meText");
    meText->setReadOnly(true);
    meText->hide();
    page->addWidget(laStat);
    // A stretch factor of 1 gives the grid the spare height.
    page->addWidget(sgRes, 1);
    page->addWidget(meText);
    page->addStretch();
}

void TfmCheckVersion::FormCreate() {
    pObjects = main_.currVerType;
    // The owner is upper-cased here to match edOwner, which forces upper case on what is typed.
    pUser = main_.currVerOwner.toUpper();
    pFile = main_.currVerFile;
    pAuto = false;
    // Set so that the first Show or WindowActivate triggers FormActivate's one-time work.
    firstTime = true;
    setCaptions();
}

bool TfmCheckVersion::event(QEvent* e) {
    // The first activation follows the first showing at once where a window manager activates
    // new windows; without one a window may never be activated, so showing counts as well. The
    // automatic compare may show boxes: never inside the event itself.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && firstTime))
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return QDialog::event(e);
}

// Both Show and WindowActivate can queue a call. Clearing firstTime first makes every call after
// the first return at once.
void TfmCheckVersion::FormActivate() {
    if (!firstTime)
        return;
    firstTime = false;
    // Nothing saved yet keeps the edit's own text.
    if (!pUser.isEmpty())
        edOwner->setText(pUser);
    if (!pFile.isEmpty())
        edVerFile->setText(pFile);
    // An empty list or "ALL" leaves edType with the default list from buildEdits, and pObjects
    // takes that same list. For example, pObjects "ALL" becomes VersionCheck::defaultTypes().
    if (!pObjects.isEmpty() && pObjects != QStringLiteral("ALL"))
        edType->setText(pObjects);
    else
        pObjects = VersionCheck::defaultTypes();
    resetGrid();
    // Outside an automatic run the window just waits for the user.
    if (!pAuto)
        return;
    // Cleared before the compare. compareWithFile sets it only when no row differs.
    vseOK = false;
    // Differences wait for the user; where nobody can see them, the run goes on without them.
    connect(this, &TfmCheckVersion::commandEnded, this, [this] {
        // The connection is single-shot, so only this first command's end is seen. If differences
        // were found and someone can answer, the window stays open for them.
        if (vseOK || main_.runReport().answersAlone())
            tiEnd->start();
    }, Qt::SingleShotConnection);
    // The connection above is made before the compare starts, so the compare's commandEnded,
    // emitted from collected after the read, is caught.
    btStartClick();
}

// close() goes through closeEvent. By the time the timer fires the command has ended, so idle() is
// true and the close is not refused.
void TfmCheckVersion::tiEndTimer() {
    close();
}

// Returns false when idle. Otherwise it passes the English and the Slovenian text to
// refuseWhileBusy and returns true, so that callers keep the window open.
bool TfmCheckVersion::refuseWhileReading() {
    if (idle())
        return false;
    parts::refuseWhileBusy(main_, QStringLiteral("The versions are still being read. Wait until the reading ends."),
                           QStringLiteral("Branje verzij še teče. Počakaj, da se konča."));
    return true;
}

void TfmCheckVersion::closeEvent(QCloseEvent* e) {
    if (refuseWhileReading()) {
        // Ignoring the event keeps the window open, and so alive despite WA_DeleteOnClose.
        e->ignore();
        return;
    }
    // Stops a pending automatic close so it cannot fire while the window is going away.
    tiEnd->stop();
    QDialog::closeEvent(e);
}

void TfmCheckVersion::reject() {
    // Checked before QDialog::reject, which would otherwise dismiss the dialog while a read runs.
    if (refuseWhileReading())
        return;
    QDialog::reject();
}

} // namespace deployment
