// The VERSION command of an unattended run: the version check shown modally, comparing at once.
#pragma once

#include "workspace/DrivenWindow.h"

namespace deployment {

// The window compares the owner's versions with the file at its first activation; with no
// difference it sets VersionOK and closes itself, otherwise it waits for the user. Done when
// the versions matched; the run then renames the file to ".COP".
class VersionDriver : public workspace::DrivenWindow {
public:
    workspace::DrivenResult run(workspace::Workspace& main, workspace::DrivenCommand& command) override;
};

} // namespace deployment
