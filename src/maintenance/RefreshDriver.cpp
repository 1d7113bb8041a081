#include "maintenance/RefreshDriver.h"

#include "maintenance/TfmRefresh.h"
#include "workspace/Workspace.h"

#include <QTimer>

namespace maintenance {

workspace::DrivenResult RefreshDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    auto* window = new TfmRefresh(main, command.value1);
    // A file that could not be read leaves nothing to refresh: the command has failed.
    const workspace::DrivenResult outcome =
        window->refreshFileRead() ? workspace::DrivenResult::Done : workspace::DrivenResult::Failed;

    // The run hears of the end once: from the first refresh, or from the window going before one.
    // The refresh's own outcome is the user's to see in the window and to commit or roll back.
    const auto report = [ended = workspace::endedOnce(command), outcome] { ended(outcome); };
    QObject::connect(window, &TfmRefresh::runFinished, window, report);
    QObject::connect(window, &QObject::destroyed, report);

    window->show();
    // Without a display nobody could refresh or close it: it ends with its command.
    if (main.runReport().answersAlone()) QTimer::singleShot(0, window, &QWidget::close);
    else main.holdClose(window);
    return workspace::DrivenResult::RunsOn;
}

} // namespace maintenance
