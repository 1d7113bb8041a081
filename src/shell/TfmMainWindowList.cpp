// The main window's chooser of open windows of one kind and its list of every open window.
#include "shell/TfmMain.h"

#include "shell/TaskWindows.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace shell {

void TfmMain::chooseWindow(const Opener& opener, QAction* under) {
    lastPMFunction = opener.open;
    if (offerOpenWindows(opener.chooserPrefix, toolBarLeft(under)))
        opener.open();
}

void TfmMain::clearWindowList() {
    trenOkna = 0;
    aTrenOkna.clear();
    pmOkna->clear();
}

void TfmMain::listWindow(QWidget* window) {
    QAction* item = pmOkna->addAction(window->windowTitle());
    item->setObjectName(window->objectName());
    const int index = trenOkna++;
    aTrenOkna << window;
    connect(item, &QAction::triggered, this, [this, index] { activateListedWindow(index); });
}

bool TfmMain::offerOpenWindows(const QString& prefix, int x) {
    clearWindowList();
    for (QWidget* window : taskWindows_->windows()) {
        if (window->objectName().startsWith(prefix, Qt::CaseSensitive))
            listWindow(window);
    }
    if (trenOkna == 0)
        return true;
    QAction* fresh = pmOkna->addAction(QStringLiteral("New"));
    fresh->setObjectName(QStringLiteral("New"));
    connect(fresh, &QAction::triggered, this, [this] { openNewWindow(); });
    pmOkna->popup(tbMain->mapToGlobal(QPoint(x, tbMain->height())));
    return false;
}

void TfmMain::activateListedWindow(int index) {
    if (index < 0 || index >= aTrenOkna.size())
        return;
    // A window that hides when closed is shown again.
    if (QWidget* window = aTrenOkna.at(index))
        TaskWindows::bringToFront(window);
}

void TfmMain::openNewWindow() {
    if (lastPMFunction)
        lastPMFunction();
}

void TfmMain::tbOknaClick() {
    clearWindowList();
    for (QWidget* window : taskWindows_->windows()) {
        if (window->objectName() != QStringLiteral("fmMain"))
            listWindow(window);
    }
    if (trenOkna > 0)
        pmOkna->popup(tbMain->mapToGlobal(QPoint(toolBarLeft(tbOkna), tbMain->height())));
}

} // namespace shell
