// The GRANT command of an unattended run: the bulk grants window shown modally, running once.
#include "deployment/GrantDriver.h"

#include "deployment/TfmGrantAll.h"
#include "platform/ReportingDialogs.h"
#include "workspace/Workspace.h"

#include <QLineEdit>
#include <QRadioButton>

namespace deployment {

workspace::DrivenResult GrantDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    // The owner `value1`, the grantee `value2`; every object, granted.
    auto* window = new TfmGrantAll(main);
    window->edFilter->setText(QStringLiteral("%"));
    window->rbGrant->setChecked(true);
    window->edOwner->setText(command.value1);
    window->edUporabnik->setText(command.value2);
    window->pAuto = true;
    // The window is gone when exec() returns: it tells its outcome as it ends.
    bool ok = false;
    QStringList listed;
    QObject::connect(window, &TfmGrantAll::grantEnded, [&ok, &listed](bool runOk, const QString& text) {
        ok = runOk;
        listed = BulkGrant::listed(text);
    });
    window->exec();
    for (const QString& line : listed)
        main.runReport().report(line);
    return ok ? workspace::DrivenResult::Done : workspace::DrivenResult::Failed;
}

} // namespace deployment
