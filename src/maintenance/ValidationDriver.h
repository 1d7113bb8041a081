// The CHECK_TABLES command of an unattended run: the validation window analyses an owner's tables and runs on.
#pragma once

#include "workspace/DrivenWindow.h"

namespace maintenance {

class ValidationDriver : public workspace::DrivenWindow {
public:
    // Shows the window in its automatic mode and answers RunsOn; the run learns through the
    // command's `ended` whether the validation found something (KeepOpen) or not (Done).
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace maintenance
