// The program's own message dialog: buttons captioned in the program language, shown centred and on top.
#pragma once

#include "platform/DialogTypes.h"

#include <QList>
#include <QString>

#include <memory>

namespace ui {

class TMessageForm;

// What the dialog takes from the program rather than from the caller: its title (the
// application's title at start-up) and the language of its button captions ("SLO" or other).
struct MessageDialogLook {
    QString title;
    QString language;
};

// The ten button kinds of the dialog, in their left-to-right order; kind k is bit k of a
// platform::DialogButtons set (Yes, No, OK, Cancel, Abort, Retry, Ignore, All, Help, Edit).
inline constexpr int kMessageButtonKinds = 10;

// Builds the dialog without showing it. Buttons appear in the kinds' order; OK, else Yes, else
// Retry is the default button, and Cancel, else No, else Ignore, else OK the one Escape presses.
std::unique_ptr<TMessageForm> LangCreateMessageDialog(const QString& msg, platform::MessageKind dlgType,
                                                      platform::DialogButtons buttons,
                                                      const MessageDialogLook& look);

// The form with an explicit list of kinds: buttons in the list's order, the first the default.
std::unique_ptr<TMessageForm> LangCreateMessageDialog(const QString& msg, platform::MessageKind dlgType,
                                                      const QList<platform::DialogButton>& buttons,
                                                      const MessageDialogLook& look);

// Shows the dialog modally and answers the pressed button's result, or Cancel when the window is
// closed otherwise. A negative top or left keeps the centred value. There is no help file, so
// the help context is accepted and not used.
platform::DialogResult LangMessageDlgPosHelp(const QString& msg, platform::MessageKind dlgType,
                                             platform::DialogButtons buttons, int top, int left,
                                             int helpCtx, const MessageDialogLook& look);

platform::DialogResult LangMessageDlg(const QString& msg, platform::MessageKind dlgType,
                                      platform::DialogButtons buttons, int helpCtx,
                                      const MessageDialogLook& look);

// The unit's look applied before showing: stay-on-top, sizeable tool-window frame.
void applyMessageDialogStyle(TMessageForm& form);

} // namespace ui
