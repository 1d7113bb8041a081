// Remembers task windows' places per window class and keeps them wholly on the screen.
#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace ui {

namespace {

// Set on a window once its remembered place has been given back, so that hiding and showing it
// again (the lock window is only hidden) keeps where the user has it now.
const char* const kRestored = "kalvendoPlacementRestored";

QString classKey(const QWidget& widget) {
    QString name = QString::fromLatin1(widget.metaObject()->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

} // namespace

WindowPlacement::WindowPlacement(QString settingsPath, QObject* parent)
    : QObject(parent), settingsPath_(std::move(settingsPath)) {}

QString WindowPlacement::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/KALVENDO/windows.ini");
}

QRect WindowPlacement::fitted(const QRect& frame, const QRect& area) {
    if (!area.isValid())
        return frame;
    QRect result = frame;
    result.setWidth(std::min(frame.width(), area.width()));
    result.setHeight(std::min(frame.height(), area.height()));
    if (result.right() > area.right())
        result.moveRight(area.right());
    if (result.bottom() > area.bottom())
        result.moveBottom(area.bottom());
    if (result.left() < area.left())
        result.moveLeft(area.left());
    if (result.top() < area.top())
        result.moveTop(area.top());
    return result;
}

bool WindowPlacement::isTaskWindow(const QWidget& widget) const {
    if (!widget.isWindow() || &widget == mainWindow_)
        return false;
    const Qt::WindowType type = widget.windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return false;
    // The task windows carry their given class names; message boxes, file dialogs and menus
    // are placed by Qt and are not remembered.
    const QString name = classKey(widget);
    return name.startsWith(QLatin1String("Tfm")) || name.startsWith(QLatin1String("TFm"));
}

QRect WindowPlacement::screenArea(const QWidget& widget) const {
    QScreen* screen = mainWindow_ ? mainWindow_->screen() : widget.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void WindowPlacement::restore(QWidget& window) {
    window.setProperty(kRestored, true);
    QSettings settings(settingsPath_, QSettings::IniFormat);
    const QByteArray geometry = settings.value(classKey(window) + QStringLiteral("/geometry")).toByteArray();
    if (!geometry.isEmpty())
        window.restoreGeometry(geometry);
}

void WindowPlacement::remember(const QWidget& window) const {
    QSettings settings(settingsPath_, QSettings::IniFormat);
    settings.setValue(classKey(window) + QStringLiteral("/geometry"), window.saveGeometry());
}

void WindowPlacement::keepOnScreen(QWidget& window) const {
    if (window.isMaximized() || window.isFullScreen())
        return;
    const QRect area = screenArea(window);
    const QRect frame = window.frameGeometry();
    const QRect wanted = fitted(frame, area);
    if (wanted == frame)
        return;
    // The frame's margins stay as they are; only the client part is moved and resized.
    const QRect client = window.geometry();
    window.setGeometry(QRect(client.topLeft() + (wanted.topLeft() - frame.topLeft()),
                             client.size() - (frame.size() - wanted.size())));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Resize)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!isTaskWindow(*window))
        return false;
    switch (type) {
    case QEvent::Show:
        if (!window->property(kRestored).toBool())
            restore(*window);
        keepOnScreen(*window);
        break;
    case QEvent::Resize:
        // A window that widens itself to its contents stops at the screen's edge.
        if (window->isVisible())
            keepOnScreen(*window);
        break;
    case QEvent::Hide:
        // Closing hides a window first, so this keeps the place of closed windows too.
        remember(*window);
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui
