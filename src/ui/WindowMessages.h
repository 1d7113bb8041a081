// The message boxes a window shows: information, errors and yes-or-no questions, over the Dialogs seam, in one place for every window.
#pragma once

#include "platform/DialogTypes.h"

#include <QString>

namespace dbaccess {
class OracleError;
}

namespace platform {
class Dialogs;
}

namespace ui {

void showMessage(platform::Dialogs& dialogs, const QString& text,
                 platform::MessageKind kind = platform::MessageKind::Information);
void showError(platform::Dialogs& dialogs, const QString& text);
// The error's message as the server gave it.
void showError(platform::Dialogs& dialogs, const dbaccess::OracleError& error);
// The program's own message dialog with Yes and No, in `language`; true on Yes.
bool askYesNo(platform::Dialogs& dialogs, const QString& question, const QString& language);

} // namespace ui
