// What the program asks of message boxes and file dialogs, and what they answer.
#pragma once

#include <QFlags>
#include <QString>

#include <optional>

namespace platform {

// In the order of the class library's dialog types; the program's own dialog numbers them so.
enum class MessageKind { Warning, Error, Information, Confirmation, Custom };

// One bit per button. `Edit` exists only on the program's own dialog and answers as Retry.
enum class DialogButton : unsigned {
    None = 0,
    Yes = 1u << 0,
    No = 1u << 1,
    Ok = 1u << 2,
    Cancel = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    Help = 1u << 8,
    Edit = 1u << 9,
    NoToAll = 1u << 10,
    YesToAll = 1u << 11,
    Close = 1u << 12,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

// The class library's modal results, with their numbers, which callers compare with.
enum class DialogResult : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    Close = 8,
    Help = 9,
    All = 12,
    NoToAll = 13,
    YesToAll = 14,
};

// The result a button gives when pressed.
DialogResult resultOf(DialogButton button);

struct MessageRequest {
    QString text;
    // Empty: the kind's standard title (the class library's boxes) or the program's title.
    QString caption;
    MessageKind kind = MessageKind::Information;
    DialogButtons buttons = DialogButton::Ok;
    // None: the first button of the set.
    DialogButton defaultButton = DialogButton::None;
    // Screen position of the top-left corner; a value below 0 keeps the centred one.
    int top = -1;
    int left = -1;
};

// A box with an OK button showing `text`.
MessageRequest message(const QString& text, MessageKind kind = MessageKind::Information);

struct FileDialogRequest {
    QString title;
    // The class library's form: "Scripts (*.sql)|*.sql|All files|*.*".
    QString filter;
    int filterIndex = 1; // counted from 1
    QString initialFolder;
    QString fileName;
    // Added to a name typed without an extension, without its dot ("sql").
    QString defaultExtension;
};

} // namespace platform
