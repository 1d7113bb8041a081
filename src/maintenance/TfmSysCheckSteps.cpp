// The system check's steps: the SHRANI.HST copy, then the report's sections one after another, each statement on the runner.
#include "maintenance/TfmSysCheck.h"

#include "maintenance/BackupHistorySearch.h"
#include "maintenance/OracleDrives.h"
#include "maintenance/SysCheckQueries.h"
#include "platform/OracleHome.h"
#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace maintenance {

namespace {

const QString kRed = QStringLiteral("red");
const QString kGreen = QStringLiteral("green");

// Maps a Windows-style path such as "c:\\" to a local path through the environment's mapping.
QString localPath(const QString& windowsPath) {
    return platform::WindowsPath::fromEnvironment().toLocal(windowsPath);
}

QString firstValue(const std::vector<QStringList>& rows) {
    // No rows, or an empty first row, give an empty string. For a row count that parses as 0.
    return rows.empty() || rows.front().isEmpty() ? QString() : rows.front().front();
}

// The size of the files directly in the folder of a pattern such as "c:\prenos\*.*".
qint64 sizeOfFiles(const QString& windowsFolder) {
    qint64 total = 0;
    // Only plain files directly in the folder count, hidden and system ones included. A folder
    // that does not exist lists nothing and gives 0.
    const QFileInfoList files = QDir(localPath(windowsFolder)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files)
        total += file.size();
    return total;
}

} // namespace

void TfmSysCheck::btSistemClick() {
    // A second click while a check runs is ignored.
    if (!idle())
        return;
    if (edShrani->text().trimmed().isEmpty() || edShraniSHR->text().trimmed().isEmpty()) {
        main_.dialogs().messageBox(platform::message(
            main_.currLanguage == QStringLiteral("SLO") ? QStringLiteral("Vpiši imeni datotek poročila in kopije.")
                                                        : QStringLiteral("Type the names of the report and of the copy."),
            platform::MessageKind::Warning));
        return;
    }
    // The outcome fields are reset before the first step, so they describe only this run.
    failed_ = false;
    reportWritten_ = false;
    reportFile_.clear();
    copyFile_.clear();
    report_ = SystemReport(locale);
    tables_.clear();
    counted_.clear();
    nextTable_ = 0;
    laKonec->clear();
    btSistem->setEnabled(false);

    startStep(Step::Backup, laDatotekaShr);
    // Searches the roots of C and D, mapped to local paths.
    const QStringList folders{localPath(QStringLiteral("c:\\")), localPath(QStringLiteral("d:\\"))};
    found_.reset();
    // The search writes found_ on the runner, and backupCopy reads it once the run has succeeded.
    afterWork_ = [this] { backupCopy(found_); };
    onFailure_ = [this](const dbaccess::OracleError& error) { stop(error.message()); };
    // run_ keeps the id of the current run; workEnded drops the ends of any other run.
    run_ = runner_.run(main_.osOracle, [this, folders] { found_ = BackupHistorySearch::newest(folders); });
}

void TfmSysCheck::query(dbaccess::DataSet& dataSet, const QString& sql, std::function<void(const Rows&)> then,
                        bool failureGivesNoRows) {
    // afterWork_ moves rows_ out before calling then, so the next query starts from an empty list.
    rows_.clear();
    afterWork_ = [this, then] {
        const Rows rows = std::move(rows_);
        then(rows);
    };
    if (failureGivesNoRows)
        onFailure_ = [then](const dbaccess::OracleError&) { then({}); };
    else
        onFailure_ = [this](const dbaccess::OracleError& error) { stop(error.message()); };
    // dataSet is captured by reference; it is a member, so it outlives the run. Each field of each
    // row is read as a string, and the set is closed again afterwards.
    run_ = runner_.run(main_.osOracle, [this, &dataSet, sql] {
        dataSet.close();
        dataSet.setSqlText(sql);
        dataSet.setQueryAllRecords(true);
        dataSet.open();
        for (bool more = !dataSet.isEmpty(); more; dataSet.next(), more = !dataSet.eof()) {
            QStringList row;
            for (int i = 0; i < dataSet.fieldCount(); ++i)
                row << dataSet.field(i).asString();
            rows_.push_back(row);
        }
        dataSet.close();
    });
}

void TfmSysCheck::workEnded(quint64 run, const std::optional<dbaccess::OracleError>& error) {
    // A run that ended after a newer one started is ignored.
    if (run != run_)
        return;
    // The next step may start work of its own, which sets these anew.
    auto next = std::move(afterWork_);
    auto failure = std::move(onFailure_);
    // On success the failure handler is dropped, and on failure the continuation is dropped.
    if (error) {
        if (failure)
            failure(*error);
    } else if (next) {
        next();
    }
}

void TfmSysCheck::startStep(Step step, QLabel* label) {
    step_ = step;
    // A null label marks a step without its own label; stepLabel_ then keeps its value, which
    // endStep has already cleared.
    if (label) {
        stepLabel_ = label;
        label->setStyleSheet(QStringLiteral("color: red"));
    }
}

void TfmSysCheck::endStep(QLabel* label) {
    if (label)
        label->setStyleSheet(QString());
    // stepLabel_ is cleared only when the label that ends is the current one.
    if (label == stepLabel_)
        stepLabel_ = nullptr;
}

void TfmSysCheck::result(QLabel* label, const QString& text, bool good, bool background) {
    label->setText(text);
    // In background mode a good result clears the style and a bad one gets a red background.
    // Otherwise the text turns green or red.
    if (background)
        label->setStyleSheet(good ? QString() : QStringLiteral("background-color: red"));
    else
        label->setStyleSheet(QStringLiteral("color: ") + (good ? kGreen : kRed));
}

bool TfmSysCheck::writeFile(const QString& windowsPath, const QStringList& lines, QString& localFile) {
    const QString path = localPath(windowsPath);
    const QString text = lines.join(u'\n');
    // The text is written in an encoding that encodingToHold picks for its contents, with
    // Windows-1250 as the preferred choice.
    if (platform::TextFile::write(path, lines,
                                  platform::TextFile::encodingToHold(text, platform::TextEncoding::Windows1250))) {
        localFile = path;
        return true;
    }
    // On failure localFile stays untouched. stop ends the check, and callers return at once on
    // false.
    stop(QStringLiteral("Cannot create file \"%1\". The folder is missing or the file cannot be written.").arg(windowsPath));
    return false;
}

void TfmSysCheck::backupCopy(const std::optional<platform::FoundFile>& found) {
    // meVhod starts with the input parameters that the workspace has just reloaded.
    main_.userVhodniParametri();
    meVhod = main_.meVhod;
    bool flagged = false;
    if (found) {
        const std::optional<platform::TextFile::Content> content = platform::TextFile::read(found->path);
        if (!content) {
            stop(QStringLiteral("Cannot open file \"%1\". The file is missing or cannot be read.").arg(found->path));
            return;
        }
        QString text = platform::WindowsPath::fromEnvironment().toWindows(found->path);
        meVhod << content->lines;
        // A file that reports failed saves flags the copy, as does a missing file.
        if (BackupHistorySearch::reportsFailure(content->lines)) {
            text += QStringLiteral("  NAPAKE pri shranjevanjih !");
            flagged = true;
        }
        result(laDatotekaShrOpoz, text, !flagged, true);
    } else {
        meVhod << QStringLiteral("SHRANI.HST datoteke ni na C in D disku!");
        flagged = true;
        result(laDatotekaShrOpoz, QStringLiteral("NI NASEL"), false, true);
    }
    // The name is upper-cased, and a flagged copy gets "!" before the extension: "kopija" becomes
    // "KOPIJA!.txt".
    const QString copy = edShraniSHR->text().toUpper() + (flagged ? QStringLiteral("!") : QString()) + QStringLiteral(".txt");
    if (!writeFile(copy, meVhod, copyFile_))
        return;
    meVhod.clear();
    endStep(laDatotekaShr);

    // The parameters are loaded again so the report header starts from a fresh meVhod.
    main_.userVhodniParametri();
    report_.header(main_.meVhod);
    oracleStep();
}

void TfmSysCheck::oracleStep() {
    startStep(Step::Oracle, laOracle);
    // Three nested queries follow. Failures of the two server parameters give empty values, while
    // a data file failure stops the check.
    oracleHome_ = platform::OracleHome::find(*machineRegistry).toUpper();
    // A parameter the server does not know, or cannot tell, is empty.
    query(quDynSistem, queries::serverParameter(QStringLiteral("log_archive_start")), [this](const Rows& rows) {
        const QString archiveStart = firstValue(rows);
        query(quDynSistem, queries::serverParameter(QStringLiteral("standby_archive_dest")),
              [this, archiveStart](const Rows& rows) {
                  const QString standbyDest = firstValue(rows);
                  query(quDynSistem, queries::dataFiles(), [this, archiveStart, standbyDest](const Rows& files) {
                      oracleSection(archiveStart, standbyDest, files);
                  });
              },
              true);
    }, true);
}

void TfmSysCheck::oracleSection(const QString& archiveStart, const QString& standbyDest, const Rows& files) {
    // The standby destination from its fourteenth character on is appended to the Oracle home. A
    // value of 13 characters or fewer leaves the home alone.
    const QString archivePath = (oracleHome_ + standbyDest.mid(13)).toUpper();
    const bool archiving = archiveStart.toUpper() == QStringLiteral("TRUE");
    // The c:\prenos folder is measured only when log_archive_start reads TRUE, in any case.
    const qint64 archiveBytes = archiving ? sizeOfFiles(QStringLiteral("c:\\prenos")) : 0;
    QStringList fileNames;
    for (const QStringList& row : files)
        fileNames << row.value(0);
    oracleLetters_ = OracleDrives::letters(fileNames, oracleHome_);
    report_.general(oracleLetters_, archiveStart, archivePath, archiveBytes);
    // Only "FALSE" counts as off, so an empty, unknown parameter shows VKLOPLJENO in green.
    if (archiveStart.toUpper() != QStringLiteral("FALSE"))
        result(laOracleOpoz, QStringLiteral("VKLOPLJENO"), true);
    else
        result(laOracleOpoz, QStringLiteral("ARHIVIRANJE NI VKLOPLJENO"), false);
    endStep(laOracle);
    diskStep();
}

void TfmSysCheck::diskStep() {
    startStep(Step::Disks, laZasedenost);
    std::vector<DriveInfo> drives;
    for (const QChar letter : {u'C', u'D', u'E'}) {
        DriveInfo drive{letter};
        // A drive with no space reading keeps DriveInfo's default sizes.
        if (const auto space = driveSpace->spaceOf(localPath(QString(letter) + QStringLiteral(":\\")))) {
            drive.sizeBytes = space->sizeBytes;
            drive.freeBytes = space->freeBytes;
        }
        drives.push_back(drive);
    }
    const QList<QChar> low = report_.disks(drives, oracleLetters_);
    if (low.isEmpty())
        result(laZasedenostOpoz, QStringLiteral("OK"), true);
    else
        result(laZasedenostOpoz, QStringLiteral("ZASEDENI DISKI ") + SystemReport::letterList(low), false);
    endStep(laZasedenost);
    tablespaceStep();
}

void TfmSysCheck::tablespaceStep() {
    // This step has no label, so a failure here ends none.
    startStep(Step::Tablespaces, nullptr);
    query(quDynSistem, queries::tablespaces(), [this](const Rows& rows) {
        std::vector<TablespaceRow> tablespaces;
        for (const QStringList& row : rows)
            tablespaces.push_back({row.value(0), row.value(1), row.value(2)});
        report_.tablespaces(tablespaces);
        disabledReferenceStep();
    });
}

void TfmSysCheck::disabledReferenceStep() {
    startStep(Step::DisabledReferences, laUkinjeniKonstrainti);
    query(quDynSistem, queries::disabledReferences(), [this](const Rows& rows) {
        std::vector<DisabledReference> references;
        for (const QStringList& row : rows)
            references.push_back({row.value(0), row.value(1), row.value(2)});
        report_.disabledReferences(references);
        // Any disabled reference makes the outcome NOK.
        if (references.empty())
            result(laUkinjeniKonstraintiOpoz, QStringLiteral("OK"), true);
        else
            result(laUkinjeniKonstraintiOpoz, QStringLiteral("NOK"), false);
        endStep(laUkinjeniKonstrainti);
        scriptStep();
    });
}

void TfmSysCheck::scriptStep() {
    startStep(Step::Scripts, nullptr);
    query(quDynSistem, queries::executedScripts(), [this](const Rows& rows) {
        QStringList names;
        for (const QStringList& row : rows)
            names << row.value(0);
        report_.scripts(names);
        countStep();
    });
}

void TfmSysCheck::countStep() {
    startStep(Step::Tables, laZapisi);
    query(quDynSistem, queries::applicationTables(), [this](const Rows& rows) {
        tables_ = rows;
        nextTable_ = 0;
        // From here on the step counts tables one at a time through countNext.
        step_ = Step::Counts;
        countNext();
    });
}

void TfmSysCheck::countNext() {
    // Each count's callback calls this again, so tables run one after another. An empty list
    // reaches this branch at once and reports OK.
    if (nextTable_ >= tables_.size()) {
        report_.recordCounts(counted_);
        result(laZapisiOpoz, QStringLiteral("OK"), true);
        endStep(laZapisi);
        finish();
        return;
    }
    const QString owner = tables_[nextTable_].value(0);
    const QString table = tables_[nextTable_].value(1);
    const QString name = owner + u'.' + table;
    // Shows the table being counted. A failed count stops the whole check.
    result(laZapisiOpoz, name, true);
    query(quDynSistem1, queries::rowCount(owner, table), [this, name](const Rows& rows) {
        counted_.push_back({name, firstValue(rows).toLongLong()});
        ++nextTable_;
        countNext();
    });
}

void TfmSysCheck::finish() {
    laKonec->setText(QStringLiteral("KONČANO"));
    laKonec->setStyleSheet(QStringLiteral("color: ") + (report_.flagged ? kRed : kGreen));
    meVhod = report_.lines;
    // A flagged report gets "!" before ".txt". reportWritten_ is set only after the write
    // succeeds.
    const QString name = edShrani->text() + (report_.flagged ? QStringLiteral("!") : QString()) + QStringLiteral(".txt");
    if (!writeFile(name, meVhod, reportFile_))
        return;
    reportWritten_ = true;
    ended();
}

// Removes the red mark from the running step's label, marks the check as failed and ends it after
// the error message.
void TfmSysCheck::stop(const QString& message) {
    if (stepLabel_)
        endStep(stepLabel_);
    failed_ = true;
    main_.dialogs().messageBox(platform::message(message, platform::MessageKind::Error));
    ended();
}

void TfmSysCheck::ended() {
    // step_ goes back to Idle before close(), so closeEvent's refusal does not block the
    // unattended close.
    step_ = Step::Idle;
    btSistem->setEnabled(true);
    emit checkEnded();
    // Where nobody can read the window, the unattended run goes on without it.
    if (pAuto && main_.runReport().answersAlone())
        close();
}

} // namespace maintenance
