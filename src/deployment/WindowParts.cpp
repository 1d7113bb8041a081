// Small pieces the deployment windows build themselves from: named components, upper-case edits, the busy refusal.
#include "deployment/WindowParts.h"

#include <QToolButton>

namespace deployment::parts {

QToolButton* hintedToolButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(hint);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace deployment::parts
