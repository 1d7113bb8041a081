// An error no step handles itself is shown in the class library's box, with the server's text.
#include "maintenance/MaintenanceWindow.h"

#include "platform/DialogTypes.h"
#include "workspace/Workspace.h"

#include <QEvent>

#include <memory>

namespace maintenance {

MaintenanceWindow::MaintenanceWindow(workspace::Workspace& main, QWidget* parent) : QDialog(parent), main_(main) {
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Errors from the window's steps go to showError. The runner is a child of the window, so it
    // lives and dies with it.
    steps_ = new WindowSteps(main.osOracle, [this](const dbaccess::OracleError& error) { showError(error); }, this);
    // When the runner goes idle, an activation held back while it was busy runs once. It runs only
    // if one is pending and nothing else is still queued.
    connect(steps_, &WindowSteps::idle, this, [this] {
        if (!activationPending_ || !isIdle()) return;
        activationPending_ = false;
        FormActivate();
    });
}

bool MaintenanceWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Only the one activation that follows the window's own dialog is swallowed; the flag is
        // then cleared.
        if (activationSuppressed_) activationSuppressed_ = false;
        else if (isIdle()) FormActivate();
        // The statements queued at creation are still running at the first activation: it waits.
        else activationPending_ = true;
    }
    return QDialog::event(event);
}

platform::DialogResult MaintenanceWindow::dialog(const platform::MessageRequest& request, bool programDialog) {
    // Every box suppresses activation, so returning to the window from it does not run
    // FormActivate again.
    suppressActivation();
    return programDialog ? main_.dialogs().programMessage(request, main_.currLanguage) : main_.dialogs().messageBox(request);
}

void MaintenanceWindow::showMessage(const QString& text) {
    platform::MessageRequest request;
    request.text = text;
    dialog(request, false);
}

void MaintenanceWindow::whenGranted(dbaccess::Query& grantQuery, const QString& refusal, std::function<void()> allowed) {
    // PLOM skips the query and `allowed` runs at once; every other user's check waits for its step
    // on the runner.
    if (main_.connUser == QLatin1String("PLOM")) {
        allowed();
        return;
    }
    // The user name is taken now, so the step checks the user of the moment of the call.
    const QString user = main_.connUser;
    // The first step writes the count and the second reads it; both hold the shared pointer, so it
    // outlives this call.
    auto count = std::make_shared<qint64>(0);
    steps().add(
        [&grantQuery, user, count] {
            grantQuery.setVariable(QStringLiteral("upor"), user);
            grantQuery.execute();
            *count = grantQuery.field(QStringLiteral("STEVILO")).asInteger();
            grantQuery.close();
        },
        [this, count, refusal, allowed = std::move(allowed)] {
            // A count of 0 shows the refusal and `allowed` never runs.
            if (*count == 0) showMessage(refusal);
            else allowed();
        });
}

void MaintenanceWindow::showError(const dbaccess::OracleError& error) {
    platform::MessageRequest request;
    // The server's text of the error, shown in the library's box as an error.
    request.text = error.message();
    request.kind = platform::MessageKind::Error;
    dialog(request, false);
}

} // namespace maintenance
