// The COMPARE command of an unattended run: the structure compare window shown modally in its automatic mode.
#pragma once

#include "workspace/DrivenWindow.h"

namespace maintenance {

class CompareDriver : public workspace::DrivenWindow {
public:
    // Done when the dump, the compare and the difference file succeeded (differences found are
    // a result, not a failure); otherwise the window has shown why and the program stays open.
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace maintenance
