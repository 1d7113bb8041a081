// The IZVEDISQL command of an unattended run: the script worksheet shown modally, running a whole file into a results file.
#include "sqltools/SqlPartDriver.h"

#include "sqltools/TfmSQLPart.h"

namespace sqltools {

workspace::DrivenResult SqlPartDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    // The statement file `value1`, the results file `value2` that the run built beside it.
    auto* window = new TfmSQLPart(main);
    window->pAuto = true;
    window->pFile = command.value1;
    window->pShraniFile = command.value2;
    // The window is gone when exec() returns: it tells its outcome as it ends.
    bool failed = true;
    QObject::connect(window, &TfmSQLPart::automaticRunEnded, [&failed](bool runFailed) { failed = runFailed; });
    window->exec();
    return failed ? workspace::DrivenResult::Failed : workspace::DrivenResult::Done;
}

} // namespace sqltools
