// What the unattended run and the connect command need of the main window: its Connect command, its fold, its close timer and how it shows the connection.
#pragma once

class QWidget;

namespace shell {

// The main window implements it; everything else the run and the connect command touch is the
// Workspace, so that both run without a main window where one stands in for this.
class RunWindow {
public:
    virtual ~RunWindow() = default;

    // The Connect command as the tool button gives it: the main session's open work settled
    // first, then the connect dialog and the connection's set-up. Afterwards the main session
    // is connected, or the logon was abandoned.
    virtual void connectMainSession() = 0;
    // Folds the window to its tool bar (the "minimised main window" setting).
    virtual void minimize() = 0;
    // Starts the close timer: the program closes once the events already queued have run.
    virtual void startCloseTimer() = 0;

    // The window whose caption the connect dialog of the main session sets; none where no window
    // stands behind the run.
    virtual QWidget* connectingWindow() = 0;
    // The Connect button stays down while a logon is under way.
    virtual void showConnecting() = 0;
    // After a logon or a failed one: the commands that need a connection, the connection's
    // version, server and user (from the Workspace), and whether the system parameters
    // exist to be edited.
    virtual void showConnection(bool connected, bool systemParameters) = 0;
    // Closes the window, as the connect command does when the program must end.
    virtual void closeWindow() = 0;
};

} // namespace shell
