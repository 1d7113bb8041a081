// The SCRIPT command of an unattended run: the script window shown modally in its automatic mode.
#pragma once

#include "shell/DrivenWindow.h"

namespace deployment {

class ScriptDriver : public shell::DrivenWindow {
public:
    // Done when the run did not stop on an error; otherwise the program stays open.
    shell::DrivenResult run(shell::TfmMain& main, shell::DrivenCommand& command) override;
};

} // namespace deployment
