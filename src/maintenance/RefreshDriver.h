// The REFRESH command of an unattended run: the refresh window with the command's file read.
#pragma once

#include "workspace/DrivenWindow.h"

namespace maintenance {

class RefreshDriver : public workspace::DrivenWindow {
public:
    // Shows the window without waiting; it holds back the program's close until it is closed.
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace maintenance
