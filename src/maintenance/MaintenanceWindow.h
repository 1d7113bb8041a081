// What the maintenance windows share: their statements as steps on the statement runner, their
// boxes through the dialogs seam, and an activation that coming back from one of those boxes
// does not repeat.
#pragma once

#include "access/OracleError.h"
#include "access/Query.h"
#include "maintenance/WindowSteps.h"

#include <QDialog>

#include <functional>

namespace platform {
enum class DialogResult : int;
struct MessageRequest;
}

namespace workspace {
class Workspace;
}

namespace maintenance {

class MaintenanceWindow : public QDialog {
    Q_OBJECT

public:
    // Runs at every activation of the window by the user; one that comes while a statement of the
    // window is under way runs once the window is idle.
    virtual void FormActivate() {}

    WindowSteps& steps() { return *steps_; }
    // No statement of the window is under way or waiting.
    bool isIdle() const { return !steps_->busy(); }

protected:
    MaintenanceWindow(workspace::Workspace& main, QWidget* parent);

    void showMessage(const QString& text);
    void showError(const dbaccess::OracleError& error);
    // The user PLOM, or a user the grant query (its variable "upor", its column STEVILO) finds a
    // right for: `allowed` runs; otherwise `refusal` is shown.
    void whenGranted(dbaccess::Query& grantQuery, const QString& refusal, std::function<void()> allowed);
    // The class library's message box, or the program's own dialog.
    platform::DialogResult dialog(const platform::MessageRequest& request, bool programDialog);
    // Before a modal dialog of the window's own: closing it is no activation.
    void suppressActivation() { activationSuppressed_ = true; }

    bool event(QEvent* event) override;

    workspace::Workspace& main_;

private:
    WindowSteps* steps_ = nullptr;
    bool activationSuppressed_ = false;
    bool activationPending_ = false;
};

} // namespace maintenance
