// The pop-up macros of the macro file as items of an editor window's pop-up menu.
#include "ui/MacroMenu.h"

#include "workspace/Workspace.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace ui {

void preberiMacroTipke(workspace::Workspace& main, QWidget* editForma, QMenu* pmMacros,
                       const std::function<void(QAction*)>& funcMacros) {
    main.readMacroTables();
    for (int n = 1; n <= main.nrMacros; ++n) {
        auto* item = new QAction(main.mcMacroHeader[static_cast<std::size_t>(n - 1)], editForma);
        item->setObjectName(QStringLiteral("Macro%1").arg(n));
        QObject::connect(item, &QAction::triggered, editForma, [item, funcMacros] { funcMacros(item); });
        pmMacros->addAction(item);
    }
}

int macroNumber(const QMenu* pmMacros, const QAction* item) {
    return static_cast<int>(pmMacros->actions().indexOf(const_cast<QAction*>(item))) + 1;
}

} // namespace ui
