// The message boxes a window shows, over the Dialogs seam.
#include "ui/WindowMessages.h"

#include "access/OracleError.h"
#include "platform/Dialogs.h"

namespace ui {

void showMessage(platform::Dialogs& dialogs, const QString& text, platform::MessageKind kind) {
    dialogs.messageBox(platform::message(text, kind));
}

void showError(platform::Dialogs& dialogs, const QString& text) {
    showMessage(dialogs, text, platform::MessageKind::Error);
}

void showError(platform::Dialogs& dialogs, const dbaccess::OracleError& error) {
    showError(dialogs, error.message());
}

bool askYesNo(platform::Dialogs& dialogs, const QString& question, const QString& language) {
    platform::MessageRequest request;
    request.text = question;
    request.kind = platform::MessageKind::Confirmation;
    request.buttons = platform::DialogButton::Yes | platform::DialogButton::No;
    return dialogs.programMessage(request, language) == platform::DialogResult::Yes;
}

} // namespace ui
