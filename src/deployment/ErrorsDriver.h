// The ERRORS command of an unattended run: the errors window compiles an owner's invalid objects in up to three passes.
#pragma once

#include "workspace/DrivenWindow.h"

namespace deployment {

// Opens a new errors window without waiting for it, lists the owner's invalid objects and, up
// to three times while the list has rows, compiles all of them from the first row and lists
// them again. The run waits for the passes as it waits for a modal window. An empty list closes
// the window (Done). Objects left invalid keep the window open for the user and the program
// with it (KeepOpen); in the multi-installation run the window closes in every case, as the
// next installation follows, and so it does where nobody can see it (no display).
class ErrorsDriver : public workspace::DrivenWindow {
public:
    static constexpr int kPasses = 3;

    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace deployment
