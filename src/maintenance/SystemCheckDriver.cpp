// The SISTEM command of an unattended run: the system check shown modally, starting by itself.
#include "maintenance/SystemCheckDriver.h"

#include "maintenance/TfmSysCheck.h"
#include "workspace/Workspace.h"

#include <QLineEdit>

#include <memory>

namespace maintenance {

workspace::DrivenResult SystemCheckDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    // The report `value1` and its SHRANI copy `value2`, as the run built them. Closing only
    // hides the window; nothing else holds it once the run has moved on.
    std::unique_ptr<TfmSysCheck> window(new TfmSysCheck(main));
    window->pAuto = true;
    window->edShrani->setText(command.value1);
    window->edShraniSHR->setText(command.value2);
    window->exec();
    return window->reportWritten() ? workspace::DrivenResult::Done : workspace::DrivenResult::KeepOpen;
}

} // namespace maintenance
