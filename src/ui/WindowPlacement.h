// Remembers where the user put each kind of task window and keeps every task window wholly on the
// screen: an application-wide event filter, so that no window needs code of its own for it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace ui {

class WindowPlacement : public QObject {
public:
    // `settingsPath`: the file (INI format) that keeps the places, one group per window class.
    explicit WindowPlacement(QString settingsPath, QObject* parent = nullptr);

    // The file in the user's settings folder, beside the editor's file list.
    static QString defaultPath();

    // Task windows open on the screen that holds this window; it keeps its own place.
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    // `frame` moved (and, when larger, shrunk) so that it lies wholly inside `area`.
    static QRect fitted(const QRect& frame, const QRect& area);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isTaskWindow(const QWidget& widget) const;
    QRect screenArea(const QWidget& widget) const;
    void restore(QWidget& window);
    void remember(const QWidget& window) const;
    void keepOnScreen(QWidget& window) const;

    QString settingsPath_;
    QPointer<QWidget> mainWindow_;
};

} // namespace ui
