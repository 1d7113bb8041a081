// The worksheet's files: the editor's statement file, and the output pane saved into it.
#include "sqltools/TfmWorkSheet.h"

#include "platform/TextFile.h"
#include "ui/CodeEditor.h"
#include "ui/WindowMessages.h"
#include "workspace/Workspace.h"

#include <QPushButton>
#include <QPlainTextEdit>

namespace sqltools {

void TfmWorkSheet::Open2Click() {
    const QString path = main_.dialogs().openFile(dlgOpen);
    if (path.isEmpty())
        return;
    setFileCaption(path);
    meWork->clear();
    if (!meWork->loadFromFile(path))
        ui::showError(main_.dialogs(), QStringLiteral("Cannot open file \"%1\"").arg(path));
}

void TfmWorkSheet::Save2Click() {
    // The output pane is saved when it has the focus, else the editor's statement. The
    // window's focus widget is the one that has the focus while the window is active.
    const bool output = focusWidget() == meRespSQL;
    if (currentFile.isEmpty()) {
        const QString path = main_.dialogs().saveFile(dlgSave);
        if (path.isEmpty())
            return;
        setFileCaption(path);
    }
    bool written = false;
    if (output) {
        const QStringList lines = meRespSQL->toPlainText().split(u'\n');
        const QString text = lines.join(QStringLiteral("\r\n"));
        const platform::TextEncoding encoding = main_.currUnicode
            ? platform::TextEncoding::Utf16Le
            : platform::TextFile::encodingToHold(text, platform::TextEncoding::Windows1250);
        written = platform::TextFile::write(currentFile, lines, encoding);
    } else {
        written = meWork->saveToFile(currentFile);
    }
    if (!written)
        ui::showError(main_.dialogs(), QStringLiteral("Cannot create file \"%1\"").arg(currentFile));
}

void TfmWorkSheet::SaveAs1Click() {
    currentFile.clear();
    Save2Click();
}

void TfmWorkSheet::setFileCaption(const QString& path) {
    currentFile = path;
    setWindowTitle(sUserCaption + QStringLiteral("  FILE:") + path.toLower());
}

void TfmWorkSheet::spClearMemoClick() {
    meWork->clear();
    setFileCaption(QString());
}

void TfmWorkSheet::spClearClick() {
    meRespSQL->clear();
}

} // namespace sqltools
