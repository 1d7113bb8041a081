// The GRANT command of an unattended run: the bulk grants window shown modally, running once.
#pragma once

#include "workspace/DrivenWindow.h"

namespace deployment {

class GrantDriver : public workspace::DrivenWindow {
public:
    // Failed when the result was not "OK"; each listed line then goes to the run's report. The
    // window has closed in every case.
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace deployment
