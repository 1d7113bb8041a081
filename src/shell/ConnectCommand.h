// The connect command of the main window: the connect dialog, the dictionary-rights probe, the audit reconnect and the session set-up.
#pragma once

#include <functional>

namespace dbaccess {
class Session;
}

namespace platform {
class Dialogs;
}

namespace workspace {
class Workspace;
}

class QWidget;

namespace shell {

class RunWindow;

// Shows the connect dialog modally for `session` and tells whether the session is connected
// afterwards. `autoConfirm` confirms the dialog by itself after one second, with its Save box
// disabled; `saveLoginData` writes the login data to the registry after a logon of the main session.
bool showConnectDialog(workspace::Workspace& main, platform::Dialogs& dialogs, dbaccess::Session& session, QWidget* connForm,
                       bool autoConfirm, bool saveLoginData);

// How the connect command reads the main session after the dialog: `work` where the session can
// be held (a worker of the window's session queue, or at once), then `then` on the window thread.
using SessionReads = std::function<void(std::function<void()> work, std::function<void()> then)>;
// Both at once, for a run that nothing else holds the session for and that goes on only after
// the logon has been set up.
SessionReads readsAtOnce();

// Logs the main session on and derives what the program reads about the connection; `window`
// shows it, and `done` runs after it. A session left unable to read the dictionary (also after a
// failed or abandoned logon) ends the program with main.nizMissingRights.
void runConnectCommand(workspace::Workspace& main, RunWindow& window, SessionReads reads = readsAtOnce(),
                       std::function<void()> done = {});

} // namespace shell
