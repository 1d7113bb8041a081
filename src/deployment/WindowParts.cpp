// Small pieces the deployment windows build themselves from: named components, upper-case edits, the busy refusal.
#include "deployment/WindowParts.h"

#include "workspace/Workspace.h"

#include <QLineEdit>
#include <QToolButton>

namespace deployment::parts {

QToolButton* hintedToolButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(hint);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

void forceUpperCase(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int cursor = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(cursor);
    });
}

void refuseWhileBusy(workspace::Workspace& main, const QString& english, const QString& slovenian) {
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Warning;
    request.text = main.currLanguage == QStringLiteral("SLO") ? slovenian : english;
    main.dialogs().messageBox(request);
}

} // namespace deployment::parts
