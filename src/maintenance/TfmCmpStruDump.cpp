// The structure compare window's dump: made on the statement runner, saved to a ".sfg" file; and the automatic run.
#include "maintenance/TfmCmpStru.h"

#include "maintenance/StructureDump.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "ui/CodeEditor.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace maintenance {

namespace {

QString localPath(const QString& path) {
    return platform::WindowsPath::fromEnvironment().toLocal(path);
}

} // namespace

// Refused while the window is not idle. The previous dump is cleared and saving disabled first, so
// a failed run never leaves an older dump to save. The filters are copied into the job by value
// because it runs later on the runner, and "ALL" becomes an empty type. dumpRun_ keeps the job's
// id, which dumpStepEnded matches.
void TfmCmpStru::btCreateScriptClick() {
    if (!idle())
        return;
    meTemp->clear();
    meTemp->hide();
    dumpLines_.clear();
    spSave->setEnabled(false);
    laStatus->setText(nizCr);
    const QString user = edUser->text();
    const QString name = edName->text();
    const QString type = cbType->currentText() == QStringLiteral("ALL") ? QString() : cbType->currentText();
    phase_ = DumpPhase::Preparing;
    btCreateScript->setEnabled(false);
    dumpRun_ = runner_.run(main_.osOracle,
                           [this, user, name, type] { StructureDump::prepare(pckStrukture, user, name, type); });
}

// A dump is two jobs in order: prepare, then read the lines. An ended job whose id is not dumpRun_
// is ignored. On an error saving stays disabled. In both endings dumpEnded is emitted, and the
// automatic run reads spSave's state to tell them apart.
void TfmCmpStru::dumpStepEnded(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    if (run != dumpRun_)
        return;
    if (error) {
        // The status says which step failed.
        phase_ = DumpPhase::Idle;
        btCreateScript->setEnabled(true);
        ui::showError(main_.dialogs(), error->message());
        emit dumpEnded();
        return;
    }
    if (phase_ == DumpPhase::Preparing) {
        laStatus->setText(nizPrep);
        phase_ = DumpPhase::Reading;
        dumpRun_ = runner_.run(main_.osOracle, [this] { dumpLines_ = StructureDump::readLines(pckStrukture); });
        return;
    }
    phase_ = DumpPhase::Idle;
    btCreateScript->setEnabled(true);
    meTemp->setPlainText(dumpLines_.join(u'\n'));
    spSave->setEnabled(true);
    laStatus->clear();
    meTemp->show();
    emit dumpEnded();
}

// Cancelling returns an empty path and leaves CurrentCheckInitDir as it was. A chosen file's
// folder becomes the start folder of the next dialog.
QString TfmCmpStru::chooseFile(platform::FileDialogRequest& request, bool save) {
    request.initialFolder = localPath(main_.CurrentCheckInitDir);
    const QString path = save ? main_.dialogs().saveFile(request) : main_.dialogs().openFile(request);
    if (path.isEmpty())
        return {};
    QString name;
    QString folder;
    main_.FileDirName(path, name, folder);
    main_.CurrentCheckInitDir = folder;
    return path;
}

void TfmCmpStru::spSaveClick() {
    QString path;
    if (pAuto) {
        // In an automatic run the dump is saved as the current dump, at the path in edfDest.
        path = edfDest->text();
    } else {
        path = chooseFile(dlgSaveAs, true);
        if (path.isEmpty())
            return;
    }
    if (!saveDump(path))
        return;
    hidePages();
    spSave->setEnabled(false);
}

bool TfmCmpStru::saveDump(const QString& windowsPath) {
    if (platform::TextFile::write(localPath(windowsPath), dumpLines_,
                                  platform::TextFile::encodingToHold(dumpLines_.join(u'\n'),
                                                                     platform::TextEncoding::Windows1250)))
        return true;
    ui::showError(main_.dialogs(), QStringLiteral("Cannot create file \"%1\". The folder is missing or the file cannot be written.")
                    .arg(windowsPath));
    return false;
}

// Runs once, because the timer is stopped first. The connection is made before the dump starts so
// dumpEnded cannot be missed, and it is single-shot so a later manual dump does not continue the
// run.
void TfmCmpStru::tiStartTimer() {
    tiStart->stop();
    edUser->setText(QStringLiteral("PLOM"));
    edName->setText(QStringLiteral("%"));
    cbType->setCurrentText(QStringLiteral("TABLE"));
    spCreateClick();
    connect(this, &TfmCmpStru::dumpEnded, this, [this] { continueAutoRun(spSave->isEnabled()); },
            Qt::SingleShotConnection);
    btCreateScriptClick();
}

// The fresh dump is saved to edfDest, then the reference in edfSource is compared with it; any
// failing step ends the run as failed. A difference file goes to pShraniDir only when differences
// were found.
void TfmCmpStru::continueAutoRun(bool dumped) {
    if (!dumped) {
        endAutoRun(false);
        return;
    }
    if (!saveDump(edfDest->text())) {
        endAutoRun(false);
        return;
    }
    hidePages();
    spSave->setEnabled(false);
    spCompareClick();
    if (!loadFile(meSource, edfSource->text()) || !loadFile(meDest, edfDest->text()) || !compareTexts()) {
        endAutoRun(false);
        return;
    }
    if (pNapake && !writeDifferences(pShraniDir)) {
        endAutoRun(false);
        return;
    }
    endAutoRun(true);
}

void TfmCmpStru::endAutoRun(bool succeeded) {
    // Emitted before any close, so listeners hear the outcome of a failure too.
    emit autoRunEnded(succeeded);
    // A failure waits for the user, who has been told why; where nobody can see the window, the
    // run goes on without it.
    if (succeeded || main_.runReport().answersAlone())
        close();
}

} // namespace maintenance
