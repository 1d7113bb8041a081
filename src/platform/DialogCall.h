// One call made to the dialogs seam, as a scripted implementation records it.
#pragma once

#include "platform/DialogTypes.h"

#include <QString>

namespace platform {

enum class DialogCallKind { MessageBox, ProgramMessage, OpenFile, OpenFiles, SaveFile, InputQuery, Terminate };

struct DialogCall {
    DialogCallKind kind = DialogCallKind::MessageBox;
    MessageRequest message;   // MessageBox, ProgramMessage
    QString language;         // ProgramMessage
    FileDialogRequest file;   // OpenFile, OpenFiles, SaveFile
    QString caption;          // InputQuery
    QString prompt;           // InputQuery
    QString value;            // InputQuery
    int exitCode = 0;         // Terminate

    // One line for failure messages: the kind and its text, prompt or title.
    QString describe() const;
};

QString nameOf(DialogCallKind kind);

} // namespace platform
