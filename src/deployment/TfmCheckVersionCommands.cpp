// The version check window's commands: compare with a file, create a file, show the versions.
#include "deployment/TfmCheckVersion.h"

#include "platform/WindowsPath.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace deployment {

// edVerFile holds a Windows path. The WindowsPath taken from the environment turns it into a path
// on this file system before any file is read or written.
QString TfmCheckVersion::versionFilePath() const {
    return platform::WindowsPath::fromEnvironment().toLocal(edVerFile->text());
}

void TfmCheckVersion::resetGrid() {
    // Only the rows are removed; the column titles stay.
    sgRes->setRowCount(0);
}

void TfmCheckVersion::showRows(const std::vector<VersionRow>& rows) {
    // Replaces every row at once. Each cell gets a new item, which the table takes over.
    sgRes->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const VersionRow& r = rows[static_cast<std::size_t>(row)];
        const QString cells[] = {r.type, r.name, r.expected, r.actual};
        for (int column = 0; column < 4; ++column)
            sgRes->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    sgRes->show();
}

void TfmCheckVersion::setReading(bool reading) {
    // The command buttons and the edits stay disabled while a read runs. Exit and Compare
    // Timestamp stay enabled; the checkbox is read only when the compare runs after the read.
    for (QWidget* w : std::initializer_list<QWidget*>{btStart, btCrVerFile, brShowVersion, edOwner, edVerFile, edType})
        w->setEnabled(!reading);
}

void TfmCheckVersion::collectThen(std::function<void()> then) {
    // The owner and types are captured now. The worker and the follow-up step then use these, not
    // whatever the edits hold later.
    owner_ = edOwner->text();
    types_ = edType->text();
    afterCollect_ = std::move(then);
    // pending_ is set before the run starts, so idle() is false from this point until collected
    // clears it.
    pending_ = true;
    setReading(true);
    // The run number is kept so that collected can ignore results of any other run of the same
    // runner.
    workerRun_ = runner_.run(main_.osOracle, [this, owner = owner_, types = types_] { check.collect(owner, types); });
}

void TfmCheckVersion::collected(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    // Results from a run other than the latest are dropped.
    if (run != workerRun_)
        return;
    if (error)
        ui::showError(main_.dialogs(), error->message());
    else if (afterCollect_)
        afterCollect_();
    // In each accepted case the state is reset and commandEnded is emitted. This holds even after
    // an error, so the automatic run's handler in FormActivate still fires.
    afterCollect_ = nullptr;
    pending_ = false;
    setReading(false);
    emit commandEnded();
}

void TfmCheckVersion::btStartClick() {
    // FormActivate calls this directly, not through the disabled button, so this check still
    // guards against a second command.
    if (!idle())
        return;
    resetGrid();
    sgRes->hide();
    laStat->setText(nizPreparing);
    collectThen([this] { compareWithFile(); });
}

void TfmCheckVersion::compareWithFile() {
    // readFile yields no value when the file cannot be read. In that case neither the grid nor the
    // text changes.
    const auto lines = VersionCheck::readFile(versionFilePath());
    if (!lines) {
        // The command stops here; the status label still says what it was doing.
        ui::showError(main_.dialogs(), QStringLiteral("Cannot open file \"%1\". The file is missing or cannot be read.").arg(edVerFile->text()));
        return;
    }
    meText->setPlainText(lines->join(u'\n'));
    // Uses types_ from the start of the command, not the edit's current text.
    const std::vector<VersionRow> rows = check.compare(*lines, types_, cbTimestamp->isChecked(), nizNeObstaja);
    laStat->clear();
    // There are three outcomes. Differences fill the grid, and are reported in an automatic run.
    // No difference in an automatic run sets the flags that let FormActivate's handler close the
    // window. No difference by hand shows the "equal" message.
    if (!rows.empty()) {
        showRows(rows);
        // An unattended run also says which objects differ, for whoever reads its report.
        if (pAuto && main_.runReport().reporting()) {
            for (const VersionRow& row : rows)
                main_.runReport().report(QStringLiteral("%1 %2: file %3, database %4")
                                             .arg(row.type, row.name, row.expected, row.actual));
        }
    } else if (pAuto) {
        main_.VersionOK = true;
        vseOK = true;
    } else {
        ui::showMessage(main_.dialogs(), nizEnaka);
    }
}

void TfmCheckVersion::btCrVerFileClick() {
    if (!idle())
        return;
    platform::MessageRequest request;
    request.text = MessCre;
    request.kind = platform::MessageKind::Information;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    // Any answer but Yes cancels before anything is read.
    if (main_.dialogs().programMessage(request, main_.currLanguage) != platform::DialogResult::Yes)
        return;
    laStat->setText(nizCreating);
    collectThen([this] { writeVersionFile(); });
}

void TfmCheckVersion::writeVersionFile() {
    laStat->clear();
    // Written aside and put in place whole: a failed write leaves the old file as it was.
    if (!VersionCheck::writeFile(versionFilePath(), check.fileLines())) {
        ui::showError(main_.dialogs(), QStringLiteral("Cannot create file \"%1\". The folder is missing or the file cannot be written.")
                        .arg(edVerFile->text()));
        return;
    }
    ui::showMessage(main_.dialogs(), nizPrep);
}

void TfmCheckVersion::brShowVersionClick() {
    if (!idle())
        return;
    sgRes->hide();
    resetGrid();
    laStat->setText(nizPreparing);
    collectThen([this] {
        // Lists the versions read for the types captured in collectThen.
        const std::vector<VersionRow> rows = check.versionListing(types_);
        laStat->clear();
        showRows(rows);
    });
}

} // namespace deployment
