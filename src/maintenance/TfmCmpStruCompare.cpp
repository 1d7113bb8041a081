// The structure compare window's compare: the two dumps opened, compared section by section, the differences listed and saved.
#include "maintenance/TfmCmpStru.h"

#include "platform/TextFile.h"
#include "platform/WindowsPath.h"
#include "ui/CodeEditor.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace maintenance {

namespace {

// Turns a Windows-style path into a local one by the environment's mapping. Every file read or
// written here goes through it, while the messages show the path as given.
QString localPath(const QString& path) {
    return platform::WindowsPath::fromEnvironment().toLocal(path);
}

} // namespace

// On failure the error names the path as given, not the local one, and false tells the caller to
// stop.
bool TfmCmpStru::loadFile(ui::CodeEditor* editor, const QString& path) {
    if (editor->loadFromFile(localPath(path)))
        return true;
    ui::showError(main_.dialogs(), QStringLiteral("Cannot open file \"%1\". The file is missing or cannot be read.").arg(path));
    return false;
}

// In an automatic run no dialog opens and the path already in compareEdit is loaded. Otherwise the
// chosen file's name from FileDirName goes to both line edits and is remembered as this editor's
// loaded text, so a later Compare with the field unchanged does not load it again.
bool TfmCmpStru::openDump(ui::CodeEditor* editor, QLineEdit* fileEdit, QLineEdit* compareEdit) {
    if (pAuto)
        return loadFile(editor, compareEdit->text());
    const QString path = chooseFile(dlgOpen, false);
    if (path.isEmpty())
        return false;
    QString name;
    QString folder;
    main_.FileDirName(path, name, folder);
    compareEdit->setText(name);
    fileEdit->setText(name);
    const bool loaded = loadFile(editor, path);
    (editor == meSource ? loadedSourceText_ : loadedDestText_) = name;
    return loaded;
}

// An empty or unchanged field keeps the editor's text and counts as success. For example, after
// choosing a file with "...", the field equals loadedText and nothing is read.
bool TfmCmpStru::loadTyped(ui::CodeEditor* editor, QLineEdit* compareEdit, QString& loadedText) {
    const QString typed = compareEdit->text().trimmed();
    if (typed.isEmpty() || typed == loadedText)
        return true;
    if (!loadFile(editor, typed))
        return false;
    loadedText = typed;
    return true;
}

void TfmCmpStru::btSourceSearchClick() {
    openDump(meSource, edFileSource, edfSource);
}

void TfmCmpStru::btDestSearchClick() {
    openDump(meDest, edFileDest, edfDest);
}

void TfmCmpStru::btCompareClick() {
    // The source is loaded first; if it fails, the destination is not tried and nothing is
    // compared.
    if (loadTyped(meSource, edfSource, loadedSourceText_) && loadTyped(meDest, edfDest, loadedDestText_))
        compareTexts();
}

// Resets the previous result before anything else, so a refused or empty compare leaves one blank
// three-cell row and no differences. It returns false only when a text is empty; with differences
// or without, it returns true, and pNapake then says whether there is anything to write.
bool TfmCmpStru::compareTexts() {
    stNapak = 0;
    bError.clear();
    pNapake = false;
    meError->clear();
    sgError->setRowCount(1);
    for (int c = 0; c < 3; ++c)
        sgError->setItem(0, c, new QTableWidgetItem);

    const QString reference = meSource->text();
    const QString current = meDest->text();
    // Two characters or fewer count as empty, for example a text holding only a line break pair.
    if (current.size() <= 2) {
        ui::showMessage(main_.dialogs(), nizEmpDest);
        return false;
    }
    if (reference.size() <= 2) {
        ui::showMessage(main_.dialogs(), nizEmpSrc);
        return false;
    }

    StructureComparer comparer({nizNeObstaja, nizNiEnako});
    StructureComparer::Result result = comparer.compare(reference, current);
    bError = std::move(result.differences);
    stNapak = static_cast<int>(bError.size());
    if (result.tooMany)
        ui::showMessage(main_.dialogs(), nizToMuch);
    if (bError.empty()) {
        if (!pAuto)
            ui::showMessage(main_.dialogs(), nizNiNapak);
        return true;
    }
    sgError->setRowCount(stNapak);
    for (int row = 0; row < stNapak; ++row) {
        const tipError& e = bError[static_cast<std::size_t>(row)];
        const QString cells[] = {e.tip, e.ime, StructureComparer::shortText(e.napaka)};
        for (int c = 0; c < 3; ++c)
            sgError->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    sgError->setCurrentCell(0, 0);
    // Saving is offered only when there are differences; btSaveDiffClick switches it off after a
    // successful write.
    btSaveDiff->setEnabled(true);
    pNapake = true;
    return true;
}

// A row outside the list, such as -1 when the selection is cleared, empties the detail box.
void TfmCmpStru::sgErrorSelect(int row) {
    if (row >= 0 && row < stNapak)
        meError->setPlainText(bError[static_cast<std::size_t>(row)].napaka);
    else
        meError->clear();
}

// An automatic run writes to pShraniDir without a dialog. On a failed write the buttons stay as
// they are, so the save can be tried again.
void TfmCmpStru::btSaveDiffClick() {
    QString path = pShraniDir;
    if (!pAuto) {
        sdDiff.initialFolder = localPath(main_.CurrentCheckInitDir);
        path = main_.dialogs().saveFile(sdDiff);
        if (path.isEmpty())
            return;
    }
    if (!writeDifferences(path))
        return;
    hidePages();
    spSave->setEnabled(false);
    btSaveDiff->setEnabled(false);
}

bool TfmCmpStru::writeDifferences(const QString& windowsPath) {
    // The header names the organisation the differences belong to, whoever asked for them.
    main_.userVhodniParametri();
    meSave = StructureComparer::buildDifferenceFile(main_.meVhod, bError);
    const QString text = meSave.join(u'\n');
    if (platform::TextFile::write(localPath(windowsPath), meSave,
                                  platform::TextFile::encodingToHold(text, platform::TextEncoding::Windows1250)))
        return true;
    ui::showError(main_.dialogs(), QStringLiteral("Cannot create file \"%1\". The folder is missing or the file cannot be written.")
                    .arg(windowsPath));
    return false;
}

} // namespace maintenance
