// The worksheet's keyboard: Execute and history keys, editor shortcuts, key macros and pop-up macros.
#include "sqltools/TfmWorkSheet.h"

#include "sqltools/WorkSheetQueries.h"
#include "ui/CodeEditor.h"
#include "ui/MacroMenu.h"
#include "workspace/Workspace.h"

#include <QPushButton>
#include <QMenu>
#include <QToolButton>

namespace sqltools {

namespace {

Qt::KeyboardModifiers shiftState(Qt::KeyboardModifiers modifiers) {
    return modifiers & ~Qt::KeypadModifier;
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

bool TfmWorkSheet::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = shiftState(modifiers) == Qt::ControlModifier;
    if (key == Qt::Key_F9 || (ctrl && isEnter(key))) {
        lastKeyIgnore = true;
        // Execute from the keyboard while a statement runs is ignored; only the button breaks.
        if (!running_ && paSQLLeft->isEnabled()) {
            pTipkaF9 = true;
            spExeClick();
        }
        return true;
    }
    if (ctrl && key == Qt::Key_P) {
        lastKeyIgnore = true;
        spBackClick();
        return true;
    }
    if (ctrl && key == Qt::Key_N) {
        lastKeyIgnore = true;
        spNextClick();
        return true;
    }
    lastKeyIgnore = false;
    return false;
}

bool TfmWorkSheet::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = shiftState(modifiers) == Qt::ControlModifier;
    return key == Qt::Key_F9 || (ctrl && (isEnter(key) || key == Qt::Key_P || key == Qt::Key_N));
}

bool TfmWorkSheet::meWorkKeyPress(QChar character) {
    const workspace::KeyMacro::Typed typed = keyMacro.keyPress(character);
    for (const QString& text : typed.insert)
        insertMacroText(false, text);
    return typed.swallow;
}

void TfmWorkSheet::meWorkKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers state = shiftState(modifiers);
    const bool exactlyAltOrCtrl = state == Qt::AltModifier || state == Qt::ControlModifier;
    // The held-back key is typed before the editor's shortcuts act.
    const QString held = keyMacro.keyRelease(exactlyAltOrCtrl);
    if (!held.isEmpty())
        insertMacroText(false, held);
    if (state == Qt::ControlModifier) {
        if (key == Qt::Key_D) {
            meWork->clear();
        } else if (key == Qt::Key_T) {
            meWork->clear();
            meWork->setText(queries::useRollbackSegment() + main_.currLargeRBName);
        }
    }
}

void TfmWorkSheet::insertMacroText(bool newline, const QString& text) {
    meWork->insertAtCaret(main_.prepareInsertTemplate(newline, text));
}

void TfmWorkSheet::pmWorkMacrosClick(QAction* item) {
    const int number = ui::macroNumber(pmWorkMacros, item);
    if (number < 1 || number > static_cast<int>(main_.stMacro.size()))
        return;
    insertMacroText(true, workspace::Workspace::brezNL(main_.stMacro[static_cast<std::size_t>(number - 1)]));
}

} // namespace sqltools
