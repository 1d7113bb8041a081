// The pop-up macros of the macro file as items of an editor window's pop-up menu.
#pragma once

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace workspace {
class Workspace;
}

namespace ui {

// Reads the macro tables when they are still empty, then appends one item per pop-up macro to
// `pmMacros`: owned by `editForma`, named "Macro" and its number (Macro1, Macro2, ...), captioned
// with the macro's caption; choosing it calls `funcMacros` with the item.
void preberiMacroTipke(workspace::Workspace& main, QWidget* editForma, QMenu* pmMacros,
                       const std::function<void(QAction*)>& funcMacros);

// The pop-up macro an item of `pmMacros` stands for: its position among the menu's items,
// counted from 1; 0 when the item is not in the menu.
int macroNumber(const QMenu* pmMacros, const QAction* item);

} // namespace ui
