// The program's windows as the main window opens and lists them: their names, modality, the single windows and the activation order.
#pragma once

#include "workspace/WindowOpeners.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

class QWidget;

namespace workspace {
class Workspace;
}

namespace shell {

// Shows the windows of the opener registry and keeps every window of the program (whoever
// created it) in the order of its last activation, for the chooser and the window list.
class TaskWindows : public QObject, public workspace::WindowPresenter {
    Q_OBJECT

public:
    // The worksheets' registry name; a new worksheet is named "WorkSheet_" + the raised counter.
    static inline const QString kWorkSheet = QStringLiteral("WorkSheet");

    // Installs itself as the presenter of `main.windowOpeners`; `mainWindow` is never listed.
    TaskWindows(workspace::Workspace& main, QWidget* mainWindow);
    ~TaskWindows() override;

    QWidget* present(const workspace::WindowEntry& entry) override;
    void joined(const QString& name) override;

    // Every window of the program but the main window, the most recently activated first; hidden
    // windows are listed too.
    QList<QWidget*> windows() const;
    // The single window of `name`, or nullptr while it has not been created.
    QWidget* single(const QString& name) const;

    // `base` while no window of the program has that name, else `base` + "_" + the lowest free number.
    static QString uniqueName(const QString& base);
    // Shows the window again when hidden, restores it when minimized, and activates it.
    static void bringToFront(QWidget* window);

signals:
    void windowJoined(const QString& name);
    // A window was shown for the first time or went away.
    void windowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isListed(const QWidget* widget) const;
    void moveToFront(QWidget* window);

    workspace::Workspace& main_;
    QWidget* mainWindow_;
    QList<QPointer<QWidget>> order_;
    std::map<QString, QPointer<QWidget>> singles_;
};

} // namespace shell
