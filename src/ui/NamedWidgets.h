// Widgets made under the names a window gives its components, as the windows built in code need them.
#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>
#include <QToolButton>

namespace ui {

// The widget with its object name set, so that a window's component is found by its name.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A flat tool button with an icon and a hint, as the windows' tool bars hold them.
inline QToolButton* toolButton(QWidget* parent, const char* name, const QIcon& icon, const QString& hint) {
    auto* button = named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// The same with one of the style's standard icons.
inline QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    return toolButton(parent, name, parent->style()->standardIcon(icon), hint);
}

} // namespace ui
