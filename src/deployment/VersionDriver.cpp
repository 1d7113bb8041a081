// The VERSION command of an unattended run: the version check shown modally, comparing at once.
#include "deployment/VersionDriver.h"

#include "deployment/TfmCheckVersion.h"
#include "workspace/Workspace.h"

namespace deployment {

workspace::DrivenResult VersionDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    // The file `value1` (".VER" appended by the run), the owner `value2`, the types `value3`.
    // The window never changes the file it checks, so `value1` stays the name to rename.
    auto* window = new TfmCheckVersion(main);
    window->pFile = command.value1;
    window->pUser = command.value2;
    window->pObjects = command.value3;
    window->pAuto = true;
    window->exec();
    return main.VersionOK ? workspace::DrivenResult::Done : workspace::DrivenResult::KeepOpen;
}

} // namespace deployment
