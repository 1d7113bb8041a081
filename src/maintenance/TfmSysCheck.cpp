// The system check window's creation, layout, first activation and closing.
#include "maintenance/TfmSysCheck.h"

#include "ui/NamedWidgets.h"
#include "workspace/Workspace.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace maintenance {

using ui::named;

// Both data sets use the main osOracle session. The drive and registry readers get platform
// defaults here. The layout is built before FormCreate, which clears labels that buildLayout
// creates.
TfmSysCheck::TfmSysCheck(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent),
      quDynSistem(main.osOracle),
      quDynSistem1(main.osOracle),
      driveSpace(std::make_unique<platform::StorageDriveSpace>()),
      machineRegistry(std::make_unique<platform::RegistryStore>(platform::RegistryRoot::LocalMachine)),
      main_(main) {
    setObjectName(QStringLiteral("fmSysCheck"));
    // Closing hides the window; the next opening makes a new one.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Oracle check"));
    resize(560, 380);
    buildLayout();

    // A single 100 ms shot, started only by FormActivate when pAuto is set.
    tiStart = named(new QTimer(this), "tiStart");
    tiStart->setSingleShot(true);
    tiStart->setInterval(100);
    connect(tiStart, &QTimer::timeout, this, &TfmSysCheck::tiStartTimer);

    // Both runner outcomes reach workEnded with their run id. A success carries no error.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { workEnded(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { workEnded(run, error); });
    // pAuto is reset here, so a caller that wants the unattended run sets it after construction
    // and before the window is shown.
    FormCreate();
}

TfmSysCheck::~TfmSysCheck() = default;

void TfmSysCheck::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    laNaslov = named(new QLabel(QStringLiteral("SISTEM,ORACLE VIEW"), this), "laNaslov");
    QFont big = laNaslov->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    laNaslov->setFont(big);
    laNaslov->setAlignment(Qt::AlignCenter);
    layout->addWidget(laNaslov);

    auto* steps = new QGridLayout;
    // Creates a caption label and its outcome label in one grid row. The members are passed by
    // reference so the function sets them.
    const auto stepRow = [&](int row, QLabel*& label, const char* name, const QString& text, QLabel*& outcome,
                             const char* outcomeName) {
        label = named(new QLabel(text, this), name);
        outcome = named(new QLabel(this), outcomeName);
        outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
        steps->addWidget(label, row, 0);
        steps->addWidget(outcome, row, 1);
    };
    stepRow(0, laDatotekaShr, "laDatotekaShr", QStringLiteral("Backup file (SHRANI.SHR) "), laDatotekaShrOpoz,
            "laDatotekaShrOpoz");
    stepRow(1, laOracle, "laOracle", QStringLiteral("ORACLE "), laOracleOpoz, "laOracleOpoz");
    stepRow(2, laZasedenost, "laZasedenost", QStringLiteral("Disk free space"), laZasedenostOpoz, "laZasedenostOpoz");
    stepRow(3, laUkinjeniKonstrainti, "laUkinjeniKonstrainti", QStringLiteral("Disabled constraints"),
            laUkinjeniKonstraintiOpoz, "laUkinjeniKonstraintiOpoz");
    stepRow(4, laZapisi, "laZapisi", QStringLiteral("Nr.of records in tables"), laZapisiOpoz, "laZapisiOpoz");
    // The outcome column takes the spare width, so long texts such as the found file's path fit.
    steps->setColumnStretch(1, 1);
    layout->addLayout(steps);

    laKonec = named(new QLabel(this), "laKonec");
    QFont bold = laKonec->font();
    bold.setBold(true);
    laKonec->setFont(bold);
    laKonec->setAlignment(Qt::AlignCenter);
    layout->addWidget(laKonec);
    layout->addStretch();

    auto* files = new QGridLayout;
    laShrani = named(new QLabel(QStringLiteral("Save to:"), this), "laShrani");
    edShrani = named(new QLineEdit(this), "edShrani");
    laShraniSHR = named(new QLabel(QStringLiteral("save SHRANI.SHR to:"), this), "laShraniSHR");
    edShraniSHR = named(new QLineEdit(this), "edShraniSHR");
    files->addWidget(laShrani, 0, 0);
    files->addWidget(edShrani, 0, 1);
    files->addWidget(laShraniSHR, 1, 0);
    files->addWidget(edShraniSHR, 1, 1);
    files->setColumnStretch(1, 1);
    layout->addLayout(files);

    auto* buttons = new QHBoxLayout;
    btSistem = named(new QPushButton(QStringLiteral("&Start"), this), "btSistem");
    btKonec = named(new QPushButton(QStringLiteral("Exit"), this), "btKonec");
    // With auto-default off, Enter in a file name box does not press either button.
    btSistem->setAutoDefault(false);
    btKonec->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btSistem);
    buttons->addWidget(btKonec);
    layout->addLayout(buttons);

    connect(btSistem, &QPushButton::clicked, this, &TfmSysCheck::btSistemClick);
    // Exit goes through close(), so closeEvent's refusal during a run applies to it.
    connect(btKonec, &QPushButton::clicked, this, &QWidget::close);
}

void TfmSysCheck::FormCreate() {
    pAuto = false;
    setCaptions();
    // Clears every outcome label and the final label left by a previous check.
    for (QLabel* label : {laDatotekaShrOpoz, laOracleOpoz, laZasedenostOpoz, laUkinjeniKonstraintiOpoz, laZapisiOpoz,
                          laKonec})
        label->clear();
}

bool TfmSysCheck::event(QEvent* e) {
    // The first activation follows the first showing at once where a window manager activates
    // new windows; without one a window may never be activated, so showing counts as well.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && firstTime_))
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return QDialog::event(e);
}

void TfmSysCheck::FormActivate() {
    // Only the first activation or showing does anything; later ones return here.
    if (!firstTime_)
        return;
    firstTime_ = false;
    if (pAuto)
        tiStart->start();
}

void TfmSysCheck::tiStartTimer() {
    tiStart->stop();
    btSistemClick();
}

// Returns false when idle. Otherwise it warns in Slovenian or English and returns true, so callers
// refuse.
bool TfmSysCheck::refuseWhileRunning() {
    if (idle())
        return false;
    main_.dialogs().messageBox(platform::message(main_.currLanguage == QStringLiteral("SLO")
                                                     ? QStringLiteral("Pregled sistema še teče. Počakaj, da se konča.")
                                                     : QStringLiteral("The system check is still running. Wait until it ends."),
                                                 platform::MessageKind::Warning));
    return true;
}

void TfmSysCheck::closeEvent(QCloseEvent* e) {
    if (refuseWhileRunning()) {
        // Ignoring the event keeps the window open while a step runs.
        e->ignore();
        return;
    }
    // Stops a pending automatic start, so it cannot fire after the window is hidden.
    tiStart->stop();
    QDialog::closeEvent(e);
}

// Without this override Esc would hide the dialog mid-check. It now follows the same rule as
// closing.
void TfmSysCheck::reject() {
    if (refuseWhileRunning())
        return;
    QDialog::reject();
}

} // namespace maintenance
