// The SCRIPT command of an unattended run: the script window shown modally in its automatic mode.
#include "deployment/ScriptDriver.h"

#include "deployment/TfmScript.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>

namespace deployment {

workspace::DrivenResult ScriptDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    // The script `value1` of the folder `value2`; the window frees itself when closed.
    auto* window = new TfmScript(main);
    window->pcExec->setCurrentWidget(window->tabOpenFile);
    window->edSkripta->setText(command.value1);
    main.currentScript = command.value1;
    window->cbAllScripts->setEditText(command.value1);
    window->edDir->setText(command.value2);
    window->p_auto = true;
    main.pExecuteScriptNapaka = false;
    window->exec();
    return main.pExecuteScriptNapaka ? workspace::DrivenResult::KeepOpen : workspace::DrivenResult::Done;
}

} // namespace deployment
