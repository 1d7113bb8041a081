// The COMPARE command of an unattended run: the structure compare window shown modally in its automatic mode.
#include "maintenance/CompareDriver.h"

#include "maintenance/TfmCmpStru.h"
#include "workspace/Workspace.h"

#include <QLineEdit>

namespace maintenance {

workspace::DrivenResult CompareDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    // The reference dump `value1`, the file for the fresh dump `value2`, the difference file
    // `value3` as the run built it; the window frees itself when closed.
    auto* window = new TfmCmpStru(main);
    window->pAuto = true;
    window->edfSource->setText(command.value1);
    window->edfDest->setText(command.value2);
    window->pShraniDir = command.value3;
    bool succeeded = false;
    QObject::connect(window, &TfmCmpStru::autoRunEnded, window, [&succeeded](bool ok) { succeeded = ok; });
    window->exec();
    return succeeded ? workspace::DrivenResult::Done : workspace::DrivenResult::KeepOpen;
}

} // namespace maintenance
