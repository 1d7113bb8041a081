// The program's windows as the main window opens and lists them.
#include "shell/TaskWindows.h"

#include "workspace/Workspace.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace shell {

TaskWindows::TaskWindows(workspace::Workspace& main, QWidget* mainWindow)
    : QObject(nullptr), main_(main), mainWindow_(mainWindow) {
    main_.windowOpeners.setPresenter(this);
    // Windows opened by others (the About box, a dialog of a task window) are the program's windows too.
    qApp->installEventFilter(this);
}

TaskWindows::~TaskWindows() {
    main_.windowOpeners.setPresenter(nullptr);
    qApp->removeEventFilter(this);
    // The single windows only hide when closed; they end with the main window that kept them.
    blockSignals(true);
    for (auto& [name, window] : singles_)
        delete window.data();
}

QWidget* TaskWindows::present(const workspace::WindowEntry& entry) {
    const bool single = entry.mode == workspace::OpenMode::Single;
    if (single) {
        if (QWidget* existing = singles_[entry.name]) {
            bringToFront(existing);
            return existing;
        }
    }

    // The name is chosen before the window exists, as its constructor may already take it.
    QString name;
    if (entry.name == kWorkSheet) {
        ++main_.workSheetStevec;
        name = kWorkSheet + u'_' + QString::number(main_.workSheetStevec);
    } else {
        name = single ? entry.name : uniqueName(entry.name);
    }

    QWidget* window = entry.create(main_, main_.dialogs());
    if (!window)
        return nullptr;
    window->setObjectName(name);
    if (entry.mode == workspace::OpenMode::NewModal)
        window->setWindowModality(Qt::ApplicationModal);
    if (single)
        singles_[entry.name] = window;
    bringToFront(window);
    return window;
}

void TaskWindows::joined(const QString& name) {
    emit windowJoined(name);
}

QList<QWidget*> TaskWindows::windows() const {
    QList<QWidget*> result;
    for (const QPointer<QWidget>& window : order_) {
        if (window)
            result << window.data();
    }
    return result;
}

QWidget* TaskWindows::single(const QString& name) const {
    const auto it = singles_.find(name);
    return it == singles_.end() ? nullptr : it->second.data();
}

QString TaskWindows::uniqueName(const QString& base) {
    QStringList taken;
    for (const QWidget* window : QApplication::topLevelWidgets())
        taken << window->objectName();
    if (!taken.contains(base))
        return base;
    for (int number = 1;; ++number) {
        const QString candidate = base + u'_' + QString::number(number);
        if (!taken.contains(candidate))
            return candidate;
    }
}

void TaskWindows::bringToFront(QWidget* window) {
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

bool TaskWindows::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::WindowActivate) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isListed(widget))
            moveToFront(widget);
    }
    return false;
}

bool TaskWindows::isListed(const QWidget* widget) const {
    if (widget == mainWindow_ || !widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

void TaskWindows::moveToFront(QWidget* window) {
    const qsizetype at = order_.indexOf(window);
    if (at == 0)
        return;
    if (at > 0) {
        order_.move(at, 0);
        return;
    }
    order_.prepend(window);
    // A widget announces its end while its guards may still point at it.
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        order_.removeIf([gone](const QPointer<QWidget>& listed) { return listed.isNull() || listed.data() == gone; });
        emit windowsChanged();
    });
    emit windowsChanged();
}

} // namespace shell
