// The SHOWLOG command of an unattended run.
#include "maintenance/ShowLogDriver.h"

#include "maintenance/TfmOrviLog.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QPointer>


namespace maintenance {

workspace::DrivenResult ShowLogDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    QPointer<TfmOrviLog> window(new TfmOrviLog(main));
    // A kind that is not among the listed ones is still read.
    window->cbKind->setEditText(command.value1);
    window->autoStart = true;
    bool shown = false;
    QObject::connect(window, &TfmOrviLog::readingFinished, window, [&shown, w = window.data()] {
        shown = w->readingSucceeded();
    });
    window->exec();
    return shown ? workspace::DrivenResult::LeftOpen : workspace::DrivenResult::KeepOpen;
}

} // namespace maintenance
