// The SHOWLOG command of an unattended run: the activity log viewer of one kind, shown modally
// and reading the log by itself.
#pragma once

#include "workspace/DrivenWindow.h"

namespace maintenance {

class ShowLogDriver : public workspace::DrivenWindow {
public:
    // The viewer stays for the user to read (where nobody can, it closes when the reading
    // ends); KeepOpen when the log could not be shown.
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace maintenance
