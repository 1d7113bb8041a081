// The SCRIPT command of an unattended run: the script window shown modally in its automatic mode.
#include "deployment/ScriptDriver.h"

#include "deployment/TfmScript.h"
#include "shell/TfmMain.h"

namespace deployment {

shell::DrivenResult ScriptDriver::run(shell::TfmMain& main, shell::DrivenCommand& command) {
    return runScriptAutomatically(main, command.value1, command.value2) ? shell::DrivenResult::Done
                                                                        : shell::DrivenResult::KeepOpen;
}

} // namespace deployment
