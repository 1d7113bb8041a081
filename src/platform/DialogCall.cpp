// One call made to the dialogs seam, as a scripted implementation records it.
#include "platform/DialogCall.h"

namespace platform {

// Gives the lower-case name used in failure messages for each kind. A value outside the
// enumeration, such as one made by a cast, matches no case and gives an empty string.
QString nameOf(DialogCallKind kind) {
    switch (kind) {
    case DialogCallKind::MessageBox: return QStringLiteral("message box");
    case DialogCallKind::ProgramMessage: return QStringLiteral("program message");
    case DialogCallKind::OpenFile: return QStringLiteral("open dialog");
    case DialogCallKind::OpenFiles: return QStringLiteral("open dialog (several files)");
    case DialogCallKind::SaveFile: return QStringLiteral("save dialog");
    case DialogCallKind::InputQuery: return QStringLiteral("input query");
    case DialogCallKind::Terminate: return QStringLiteral("termination");
    }
    return {};
}

// Picks the field that the kind fills: the message text for both message kinds, the dialog title
// for the three file dialogs, the prompt for an input query, and the exit code for termination.
// For example, Terminate with exitCode 3 gives "termination with exit code 3". Quotes inside the
// text are not escaped.
QString DialogCall::describe() const {
    switch (kind) {
    case DialogCallKind::MessageBox:
    case DialogCallKind::ProgramMessage:
        return nameOf(kind) + QStringLiteral(" \"") + message.text + u'"';
    case DialogCallKind::OpenFile:
    case DialogCallKind::OpenFiles:
    case DialogCallKind::SaveFile:
        return nameOf(kind) + QStringLiteral(" \"") + file.title + u'"';
    case DialogCallKind::InputQuery:
        return nameOf(kind) + QStringLiteral(" \"") + prompt + u'"';
    case DialogCallKind::Terminate:
        return nameOf(kind) + QStringLiteral(" with exit code ") + QString::number(exitCode);
    }
    return {};
}

} // namespace platform
