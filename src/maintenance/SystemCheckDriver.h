// The SISTEM command of an unattended run: the system check shown modally, starting by itself.
#pragma once

#include "workspace/DrivenWindow.h"

namespace maintenance {

class SystemCheckDriver : public workspace::DrivenWindow {
public:
    // The run waits until the user has read the window and closed it (where nobody can see it,
    // it closes at the end of the check); Done when the report was written.
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace maintenance
