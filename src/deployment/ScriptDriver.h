// The SCRIPT command of an unattended run: the script window shown modally in its automatic mode.
#pragma once

#include "workspace/DrivenWindow.h"

namespace deployment {

class ScriptDriver : public workspace::DrivenWindow {
public:
    // Done when the run did not stop on an error; otherwise the program stays open.
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace deployment
