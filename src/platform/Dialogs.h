// The one way the program shows message boxes and file dialogs, asks for input, ends itself and learns the screen size.
#pragma once

#include "platform/DialogTypes.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Windows receive a `Dialogs&` from their owner (the main window owns the one instance); tests
// hand them a ScriptedDialogs, so that a box nobody expected fails the test instead of waiting
// for a click.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The class library's message box. Closing it without a button answers Cancel.
    virtual DialogResult messageBox(const MessageRequest& request) = 0;

    // The program's own message dialog, whose button captions follow `language` ("SLO" or other).
    virtual DialogResult programMessage(const MessageRequest& request, const QString& language) = 0;

    // The chosen file, or empty when the dialog was cancelled.
    virtual QString openFile(const FileDialogRequest& request) = 0;
    // Several files may be chosen; empty when cancelled.
    virtual QStringList openFiles(const FileDialogRequest& request) = 0;
    virtual QString saveFile(const FileDialogRequest& request) = 0;

    // The edited value, or empty when the query was cancelled.
    virtual std::optional<QString> inputQuery(const QString& caption, const QString& prompt,
                                              const QString& value) = 0;

    // Ends the program once control returns to the message loop.
    virtual void terminate(int exitCode = 0) = 0;

    virtual QSize screenSize() const = 0;
};

} // namespace platform
