#include "maintenance/RefreshDriver.h"

#include "maintenance/TfmRefresh.h"
#include "workspace/Workspace.h"

#include <QTimer>

namespace maintenance {

workspace::DrivenResult RefreshDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    auto* window = new TfmRefresh(main, command.value1);
    window->show();
    // Without a display nobody could close it: it ends with its command.
    if (main.runReport().answersAlone()) QTimer::singleShot(0, window, &QWidget::close);
    else main.holdClose(window);
    return workspace::DrivenResult::Done;
}

} // namespace maintenance
