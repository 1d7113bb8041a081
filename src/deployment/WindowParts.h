// Small pieces the deployment windows build themselves from: named components, upper-case edits, the busy refusal.
#pragma once

#include "ui/EditRules.h"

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

// Upper-case edits and the busy refusal are the rules every area's windows share.
using ui::forceUpperCase;
using ui::refuseWhileBusy;

} // namespace deployment::parts
