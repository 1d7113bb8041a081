// Small pieces the deployment windows build themselves from: named components, upper-case edits, the busy refusal.
#pragma once

#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

namespace workspace {
class Workspace;
}

namespace deployment::parts {

// The component under its given name, as tests and the window list find it.
template <class W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A flat tool button whose caption is its hint, so that one text serves both.
QToolButton* hintedToolButton(QWidget* parent, const char* name, const QString& hint);

// The edit keeps what is typed in upper case, as the dictionary holds the names.
void forceUpperCase(QLineEdit* edit);

// Tells the user why the window refuses to close while its work runs, in the program's language.
void refuseWhileBusy(workspace::Workspace& main, const QString& english, const QString& slovenian);

} // namespace deployment::parts
