// The bulk grants window: its layout, language, the run of the grant block and the automatic run.
#include "deployment/TfmGrantAll.h"

#include "deployment/ObjectQueries.h"
#include "deployment/WindowParts.h"
#include "workspace/Workspace.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace deployment {

using parts::named;

// Both grant statements use the main window's Oracle session. WA_DeleteOnClose frees the window
// once it really closes.
TfmGrantAll::TfmGrantAll(workspace::Workspace& main, QWidget* parent)
    : QDialog(parent), quPravice(main.osOracle), quPraviceRazlicenUser(main.osOracle), main_(main) {
    setObjectName(QStringLiteral("fmGrantAll"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Grant/Revoke Rights "));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    auto* edits = new QGridLayout;
    edits->setVerticalSpacing(3);
    // Builds one label/edit pair in grid row `at`, with the label in column 0 and the edit in
    // column 1.
    auto row = [&](int at, QLabel*& label, const char* labelName, const QString& caption, QLineEdit*& edit,
                   const char* editName, const QString& text) {
        label = named(new QLabel(caption, this), labelName);
        edit = named(new QLineEdit(text, this), editName);
        edits->addWidget(label, at, 0);
        edits->addWidget(edit, at, 1);
    };
    row(0, laOwner, "laOwner", QStringLiteral("Owner:"), edOwner, "edOwner", QString());
    // The owner cannot be edited here. FormCreate fills it from the workspace's current owner.
    edOwner->setEnabled(false);
    row(1, laFilter, "laFilter", QStringLiteral("Filter:"), edFilter, "edFilter", QStringLiteral("%"));
    row(2, laType, "laType", QStringLiteral("Type:"), edTip, "edTip",
        QStringLiteral("TABLE,PROCEDURE,FUNCTION,PACKAGE,PACKAGE BODY"));
    row(3, laRights, "laRights", QStringLiteral("Rights"), edPravice, "edPravice", QStringLiteral("ALL"));
    row(4, laGrantee, "laGrantee", QStringLiteral("Grantee:"), edUporabnik, "edUporabnik", QStringLiteral("ZDR"));
    layout->addLayout(edits);

    auto* actions = new QHBoxLayout;
    rbGrant = named(new QRadioButton(QStringLiteral("Grant"), this), "rbGrant");
    rbRevoke = named(new QRadioButton(QStringLiteral("Revoke"), this), "rbRevoke");
    rbGrant->setChecked(true);
    btGrantee = named(new QPushButton(QStringLiteral("Start"), this), "btGrantee");
    btExit = named(new QPushButton(QStringLiteral("Exit"), this), "btExit");
    // Without auto-default, Enter in an edit does not press Start or Exit.
    for (QPushButton* button : {btGrantee, btExit})
        button->setAutoDefault(false);
    actions->addWidget(rbGrant);
    actions->addWidget(rbRevoke);
    actions->addStretch();
    actions->addWidget(btGrantee);
    actions->addWidget(btExit);
    layout->addLayout(actions);

    laAction = named(new QLabel(this), "laAction");
    QFont bold = laAction->font();
    bold.setBold(true);
    laAction->setFont(bold);
    layout->addWidget(laAction);
    meError = named(new QPlainTextEdit(this), "meError");
    meError->setReadOnly(true);
    meError->hide();
    layout->addWidget(meError, 1);

    // The other-owner text is replaced for each run and put back in blockDone, so this is the text
    // every run starts from.
    quPravice.setSqlText(queries::pravice());
    quPraviceRazlicenUser.setSqlText(queries::praviceRazlicenUser());

    tiAuto = named(new QTimer(this), "tiAuto");
    tiAuto->setSingleShot(true);
    tiAuto->setInterval(1000);
    connect(tiAuto, &QTimer::timeout, this, &TfmGrantAll::tiAutoTimer);
    connect(btGrantee, &QPushButton::clicked, this, &TfmGrantAll::btGranteeClick);
    connect(btExit, &QPushButton::clicked, this, &QWidget::close);
    // Each result carries its run number, and blockDone drops any number but the last one started.
    connect(&runner_, &ui::StatementRunner::succeeded, this, [this](quint64 run) { blockDone(run, std::nullopt); });
    connect(&runner_, &ui::StatementRunner::failed, this,
            [this](quint64 run, const dbaccess::OracleError& error) { blockDone(run, error); });

    FormCreate();
}

TfmGrantAll::~TfmGrantAll() = default;

void TfmGrantAll::FormCreate() {
    laAction->clear();
    resize(width(), kHeight);
    setCaptions();
    // An owner already filled in is kept.
    if (edOwner->text().isEmpty())
        edOwner->setText(main_.currOwner.toUpper());
    // The automatic run stays off unless pAuto is set to true before the window is activated.
    pAuto = false;
}

// Only Slovenian changes anything. The English captions are the ones set in the constructor.
void TfmGrantAll::setCaptions() {
    if (main_.currLanguage != QStringLiteral("SLO"))
        return;
    setWindowTitle(QStringLiteral("Pravice"));
    laOwner->setText(QStringLiteral("Lastnik:"));
    laType->setText(QStringLiteral("Tip:"));
    laRights->setText(QStringLiteral("Pravice:"));
    laGrantee->setText(QStringLiteral("Uporabnik:"));
    rbGrant->setText(QStringLiteral("Dodaj"));
    rbRevoke->setText(QStringLiteral("Odvzemi"));
    btGrantee->setText(main_.nizStart);
    btExit->setText(main_.nizExit);
}

// FormActivate is deferred to the event loop so that it runs after the event has been handled. The
// Show case counts only once, through firstActivation_.
bool TfmGrantAll::event(QEvent* e) {
    // Without a window manager a window may never be activated: showing counts as well.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && firstActivation_)) {
        firstActivation_ = false;
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
    return QDialog::event(e);
}

// Without pAuto, activation stops a timer that may be waiting.
void TfmGrantAll::FormActivate() {
    if (!pAuto) {
        tiAuto->stop();
        return;
    }
    // One automatic run per window: a later activation neither starts nor stops it.
    if (autoStarted_)
        return;
    autoStarted_ = true;
    tiAuto->start();
}

// closeAfterRun_ is set before the click so that blockDone closes the window. When the click
// starts nothing (a refusal, or a run already going), running_ is false and the window closes
// right away.
void TfmGrantAll::tiAutoTimer() {
    tiAuto->stop();
    closeAfterRun_ = true;
    btGranteeClick();
    if (!running_)
        close();
}

// A refused input sets result_, shows the refusal, emits grantEnded(false) and runs nothing.
void TfmGrantAll::btGranteeClick() {
    if (running_)
        return;
    BulkGrant::Inputs inputs;
    inputs.owner = edOwner->text().trimmed();
    inputs.filter = edFilter->text();
    inputs.types = edTip->text();
    inputs.rights = edPravice->text().trimmed();
    inputs.grantee = edUporabnik->text().trimmed();
    inputs.revoke = rbRevoke->isChecked();
    const QString refusal = BulkGrant::refusal(inputs, main_.currLanguage == QStringLiteral("SLO"));
    if (!refusal.isEmpty()) {
        result_ = refusal;
        main_.dialogs().messageBox(platform::message(refusal, platform::MessageKind::Error));
        emit grantEnded(false, QString());
        return;
    }

    // The owner and the kind of block are kept in members, because blockDone needs them to restore
    // the SQL text and to word a failure.
    ownObjects_ = BulkGrant::ownObjects(inputs.owner, main_.connUser);
    owner_ = inputs.owner;
    dbaccess::Query* block = &quPravice;
    if (!ownObjects_) {
        block = &quPraviceRazlicenUser;
        definedText_ = block->sqlText();
        block->setSqlText(BulkGrant::withOwner(definedText_, inputs.owner));
    }
    meError->clear();
    meError->hide();
    resize(width(), kHeight);
    laAction->setStyleSheet(QStringLiteral("color: red"));
    laAction->setText(QStringLiteral("WORKING"));
    // Set before the run starts: from now on a second click returns at once, and a close is put
    // off until the block ends.
    running_ = true;
    btGrantee->setEnabled(false);
    runResult_.clear();
    // The worker captures the inputs by value and the chosen query by pointer. runResult_ was
    // cleared, so a stale text cannot pass for this run's result.
    currentRun_ = runner_.run(main_.osOracle, [this, block, inputs] { runResult_ = BulkGrant::run(*block, inputs); });
}

// The other-owner text is restored first, so the next run substitutes its owner into the original
// text. A block error is turned into a result text by BulkGrant::blockFailure.
void TfmGrantAll::blockDone(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    if (run != currentRun_)
        return;
    running_ = false;
    btGrantee->setEnabled(true);
    if (!ownObjects_)
        quPraviceRazlicenUser.setSqlText(definedText_);
    showResult(error ? BulkGrant::blockFailure(ownObjects_, owner_, error->message()) : runResult_);
    // result_ was just set by showResult, so ok reflects this run.
    const bool ok = BulkGrant::isOk(result_);
    emit grantEnded(ok, ok ? QString() : result_);
    if (closeAfterRun_)
        close();
}

// The window is sized to kHeight when the result is OK and to kHeightWithErrors when the error
// text is shown.
void TfmGrantAll::showResult(const QString& result) {
    result_ = result;
    if (BulkGrant::isOk(result)) {
        laAction->setStyleSheet(QStringLiteral("color: green"));
        laAction->setText(QStringLiteral("OK"));
        return;
    }
    laAction->setStyleSheet(QStringLiteral("color: red"));
    laAction->setText(QStringLiteral("ERRORS"));
    meError->setPlainText(result);
    meError->show();
    resize(width(), kHeightWithErrors);
}

// While the block runs the close is refused, but closeAfterRun_ makes blockDone close the window
// when the block ends. A real close also stops the automatic-run timer.
void TfmGrantAll::closeEvent(QCloseEvent* e) {
    if (running_) {
        // The block cannot be broken halfway through its grants: the window closes after it.
        closeAfterRun_ = true;
        e->ignore();
        return;
    }
    tiAuto->stop();
    QWidget::closeEvent(e);
}

// Esc goes through close(), so it follows the same rule while a block runs.
void TfmGrantAll::reject() {
    close();
}

} // namespace deployment
