// Small rules the task windows share: names typed in upper case, and the refusal to close while work runs.
#include "ui/EditRules.h"

#include "workspace/Workspace.h"

#include <QLineEdit>

namespace ui {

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

} // namespace ui
