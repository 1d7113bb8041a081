// The PL/SQL editor's inserted texts (templates, macros) and the twin search.
#include "sqltools/TfmEditPL.h"

#include "sqltools/TwinSearch.h"
#include "ui/CodeEditor.h"
#include "ui/MacroMenu.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace sqltools {

void TfmEditPL::appendEditorText(bool newLines, const QString& text) {
    QString prepared = main_.prepareInsertTemplate(newLines, text);
    // The prepared template ends as a C string does; the editor takes characters only.
    while (prepared.endsWith(QChar(u'\0')))
        prepared.chop(1);
    mePLSQL->insertAtCaret(prepared);
}

void TfmEditPL::macroMenuClick(QAction* item) {
    const int number = ui::macroNumber(pmMacros, item);
    if (number < 1 || number > static_cast<int>(main_.stMacro.size()))
        return;
    appendEditorText(true, workspace::Workspace::brezNL(main_.stMacro[static_cast<std::size_t>(number - 1)]));
}

bool TfmEditPL::mePLSQLKeyPress(QKeyEvent* event) {
    // Typed characters only: a key with Ctrl or Alt is a command of the editor.
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const workspace::KeyMacro::Typed typed = keyMacros.keyPress(text.at(0));
    for (const QString& insert : typed.insert)
        appendEditorText(false, insert);
    return typed.swallow;
}

void TfmEditPL::mePLSQLKeyUp(QKeyEvent* event) {
    // A held key repeats as release and press; only the real release ends the hold.
    if (event->isAutoRepeat())
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QString held = keyMacros.keyRelease(modifiers == Qt::AltModifier || modifiers == Qt::ControlModifier);
    if (!held.isEmpty())
        appendEditorText(false, held);
    updateEditStatus();
}

void TfmEditPL::spFindEQClick() {
    // The search starts on the caret's line, in the text after the selected opener.
    const QString selected = mePLSQL->selectionText();
    const int start = mePLSQL->selectionStart();
    const int end = start + mePLSQL->selectionLength();
    mePLSQL->setCaretOffset(end);
    const int line = mePLSQL->caretLine();
    const int column = mePLSQL->caretColumn();
    const std::optional<TwinMatch> twin = findTwin(mePLSQL->textLines(), line, column, selected);
    if (!twin) {
        mePLSQL->setSelectionRange(start, end - start);
        return;
    }
    mePLSQL->setCaret(twin->line, twin->column);
    mePLSQL->setSelectionRange(mePLSQL->caretOffset(), twin->length);
    mePLSQL->setFocus();
}

} // namespace sqltools
