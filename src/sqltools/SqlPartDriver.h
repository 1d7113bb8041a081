// The IZVEDISQL command of an unattended run: the script worksheet shown modally, running a whole file into a results file.
#pragma once

#include "workspace/DrivenWindow.h"

namespace sqltools {

class SqlPartDriver : public workspace::DrivenWindow {
public:
    // Failed when a statement failed, the statement file could not be read or the results file
    // could not be written; the window has closed in every case.
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace sqltools
