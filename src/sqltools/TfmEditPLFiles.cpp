// The PL/SQL editor's files: load with the history list, new, save, save as, and the snapshot behind "Save Changes".
#include "sqltools/TfmEditPL.h"

#include "platform/WindowsPath.h"
#include "ui/CodeEditor.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace sqltools {

namespace {

// A folder and a name joined with one separator, the folder's own kind when it has one.
QString joined(const QString& folder, const QString& name) {
    // An empty folder, or one ending in a separator, gets the name appended as is. Otherwise a
    // backslash is used only for a folder that has backslashes and no slash. Examples: "C:\src" +
    // "a.sql" gives "C:\src\a.sql", "/home/x" gives "/home/x/a.sql", and "" gives "a.sql".
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + name;
    const bool windows = folder.contains(u'\\') && !folder.contains(u'/');
    return folder + (windows ? u'\\' : u'/') + name;
}

} // namespace

QString TfmEditPL::localPath(const QString& path) {
    // Each call builds the path mapping from the environment again.
    return platform::WindowsPath::fromEnvironment().toLocal(path);
}

// Shows neObstaja and returns false when the mapped path is not a file, or when the load fails.
// CurrentFile keeps the path as given, not the mapped one, and writeTo maps it again on save.
// CurrentFile is set before loading, so it holds the new path even when the load then fails.
bool TfmEditPL::naloziFile(const QString& path) {
    const QFileInfo file(localPath(path));
    if (!file.isFile()) {
        ui::showError(main_.dialogs(), neObstaja);
        return false;
    }
    CurrentFile = path;
    mePLSQL->clear();
    mePLSQL->setFontFamily(main_.currEditPLFont);
    if (!mePLSQL->loadFromFile(file.filePath())) {
        ui::showError(main_.dialogs(), neObstaja + QStringLiteral(": ") + file.filePath());
        return false;
    }
    // Taking the snapshot makes askSaveChanges treat the freshly loaded text as unchanged.
    snapshotText();
    return true;
}

// currCont is cleared, so any non-empty text differs from it and askSaveChanges will ask. With
// CurrentFile empty, a Yes goes to Save As.
void TfmEditPL::setSourceText(const QString& text) {
    CurrentFile.clear();
    currFName.clear();
    currCont.clear();
    mePLSQL->setText(text);
}

void TfmEditPL::snapshotText() {
    currCont = mePLSQL->textLines();
}

void TfmEditPL::askSaveChanges() {
    // Asks only when the lines differ from the snapshot. A No, or a Save As that is cancelled,
    // leaves the text unsaved while the caller goes on.
    if (mePLSQL->textLines() == currCont)
        return;
    platform::MessageRequest request;
    request.text = QStringLiteral("Save Changes");
    request.kind = platform::MessageKind::Confirmation;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    if (main_.dialogs().messageBox(request) != platform::DialogResult::Yes)
        return;
    if (CurrentFile.isEmpty())
        spSaveAsClick();
    else
        spSaveClick();
}

void TfmEditPL::updateFileCaption() {
    setWindowTitle(currFName);
    sbEditFile->setText(nizFile + CurrentFile);
}

void TfmEditPL::updateEditStatus() {
    wpStatusFile->setText(nizFile);
    // Caret lines are 0-based, so both status bars show them plus one.
    wpStatusLine->setText(nizLine + QString::number(meCompare->caretLine() + 1));
    sbEditFile->setText(nizFile + CurrentFile);
    sbEditLine->setText(nizLine + QString::number(mePLSQL->caretLine() + 1));
}

// If the history is empty, or its list is already showing, the list is hidden and the file dialog
// opens. Otherwise the history list is shown for a double-click choice, so a second Load click
// while the list shows falls through to the dialog.
void TfmEditPL::spLoadClick() {
    askSaveChanges();
    history.read();
    if (history.count() == 0 || !lbHistFile->isHidden()) {
        lbHistFile->hide();
        const QString path = main_.dialogs().openFile(dlgLoad);
        if (path.isEmpty() || !naloziFile(path))
            return;
        QString name;
        QString folder;
        // FileDirName splits the path into name and folder. The folder becomes the starting folder
        // of later loads and of the compare dialog (OpenFile reads TmpCurrentEditInitDir).
        main_.FileDirName(path, name, folder);
        currFName = name;
        main_.TmpCurrentEditInitDir = folder;
        dlgLoad.initialFolder = folder;
        history.touch(name, folder);
        updateFileCaption();
        return;
    }
    lbHistFile->clear();
    lbHistFile->addItems(history.listLines());
    lbHistFile->show();
    lbHistFile->setFocus();
}

void TfmEditPL::lbHistFileExit() {
    lbHistFile->hide();
}

void TfmEditPL::lbHistFileDblClick() {
    const int row = lbHistFile->currentRow();
    // The row is checked against the history count, so a row outside the history does nothing.
    if (row < 0 || row >= history.count())
        return;
    const Tdatoteke entry = history.entries()[static_cast<std::size_t>(row)];
    // The path is rebuilt from the entry's folder and name with joined.
    CurrentFile = joined(entry.dir, entry.ime);
    currFName = entry.ime;
    // The history and caption follow the choice before loading, even when naloziFile then reports
    // the file missing.
    history.touch(entry.ime, entry.dir);
    lbHistFile->hide();
    updateFileCaption();
    naloziFile(CurrentFile);
}

void TfmEditPL::miHistFileDeleteClick() {
    const int row = lbHistFile->currentRow();
    if (row < 0 || row >= history.count())
        return;
    history.remove(row);
    lbHistFile->hide();
    // Load runs again with the list hidden, so it shows the shortened list when entries remain and
    // opens the dialog when none do.
    spLoadClick();
}

void TfmEditPL::spNewClick() {
    askSaveChanges();
    CurrentFile.clear();
    mePLSQL->clear();
    // With currCont empty, the empty editor counts as unchanged until something is typed.
    currCont.clear();
    currFName.clear();
    updateFileCaption();
}

// The write goes to the mapped path. The failure message is Slovenian or English by language and
// names the path as given.
bool TfmEditPL::writeTo(const QString& path) {
    if (mePLSQL->saveToFile(localPath(path)))
        return true;
    ui::showError(main_.dialogs(), (main_.currLanguage == QStringLiteral("SLO") ? QStringLiteral("Datoteke ni mogoče zapisati: ")
                                                           : QStringLiteral("The file cannot be written: "))
              + path);
    return false;
}

void TfmEditPL::spSaveClick() {
    if (CurrentFile.isEmpty()) {
        platform::MessageRequest request;
        request.text = nizNoActive;
        main_.dialogs().messageBox(request);
        return;
    }
    // The snapshot is taken only after a successful write, so a failed save still counts the text
    // as changed.
    if (writeTo(CurrentFile))
        snapshotText();
}

void TfmEditPL::spSaveAsClick() {
    const QString path = main_.dialogs().saveFile(dlgSaveAs);
    // An empty path (dialog cancelled) or a failed write leaves CurrentFile, currFName and the
    // snapshot as they were.
    if (path.isEmpty() || !writeTo(path))
        return;
    QString name;
    QString folder;
    main_.FileDirName(path, name, folder);
    main_.TmpCurrentEditInitDir = folder;
    // CurrentFile is rebuilt from FileDirName's parts rather than copied from the dialog's path.
    CurrentFile = joined(folder, name);
    currFName = name;
    snapshotText();
    updateFileCaption();
}

} // namespace sqltools
