// Widgets made under the names a window gives its components, as the windows built in code need them.
#pragma once

#include <QIcon>
#include <QLineEdit>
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

// An edit field that turns what is typed into upper case, as the owner and name fields want it.
inline QLineEdit* upperCaseEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QLineEdit(parent), name);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (text == text.toUpper())
            return;
        const int caret = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(caret);
    });
    return edit;
}

} // namespace ui
