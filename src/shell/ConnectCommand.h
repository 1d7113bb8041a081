// The connect command of the main window: the connect dialog, the dictionary-rights probe, the audit reconnect and the session set-up.
#pragma once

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

// Logs the main session on and derives what the program reads about the connection; `window`
// shows it. A session left unable to read the dictionary (also after a failed or abandoned logon)
// ends the program with main.nizMissingRights.
void runConnectCommand(workspace::Workspace& main, RunWindow& window);

} // namespace shell
