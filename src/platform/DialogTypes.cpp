// What the program asks of message boxes and file dialogs, and what they answer.
#include "platform/DialogTypes.h"

namespace platform {

// Expects a single button. A combination such as Yes|No matches no case and falls through to None.
// Help has no result of its own and answers None, while Edit answers Retry.
DialogResult resultOf(DialogButton button) {
    switch (button) {
    case DialogButton::None: return DialogResult::None;
    case DialogButton::Yes: return DialogResult::Yes;
    case DialogButton::No: return DialogResult::No;
    case DialogButton::Ok: return DialogResult::Ok;
    case DialogButton::Cancel: return DialogResult::Cancel;
    case DialogButton::Abort: return DialogResult::Abort;
    case DialogButton::Retry: return DialogResult::Retry;
    case DialogButton::Ignore: return DialogResult::Ignore;
    case DialogButton::All: return DialogResult::All;
    case DialogButton::Help: return DialogResult::None;
    case DialogButton::Edit: return DialogResult::Retry;
    case DialogButton::NoToAll: return DialogResult::NoToAll;
    case DialogButton::YesToAll: return DialogResult::YesToAll;
    case DialogButton::Close: return DialogResult::Close;
    }
    return DialogResult::None;
}

// Only the text and kind are set. The other members keep their defaults: an empty caption (so the
// standard title is used), the OK button alone, no chosen default, and -1 for top and left, so the
// box stays centred.
MessageRequest message(const QString& text, MessageKind kind) {
    MessageRequest request;
    request.text = text;
    request.kind = kind;
    return request;
}

} // namespace platform
