// The REFRESH command of an unattended run: the refresh window with the command's file read.
#pragma once

#include "workspace/DrivenWindow.h"

namespace maintenance {

class RefreshDriver : public workspace::DrivenWindow {
public:
    // Shows the window without waiting and answers RunsOn: the run's next server waits until the
    // window's refresh is over (its first run has ended, or the window has gone without one),
    // while the program's close waits until the window is closed.
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace maintenance
