// Building a window's components in code under the names the window gives them.
#pragma once

#include <QPushButton>
#include <QString>

namespace maintenance {

// `widget`, named `name` as the window's component.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A button that Enter does not press unless the window makes it its default.
inline QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

} // namespace maintenance
