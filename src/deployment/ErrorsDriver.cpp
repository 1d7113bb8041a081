// The ERRORS command of an unattended run: the errors window compiles an owner's invalid objects in up to three passes.
#include "deployment/ErrorsDriver.h"

#include "deployment/TfmErrors.h"
#include "workspace/Workspace.h"

#include <QLineEdit>
#include <QPointer>

namespace deployment {

workspace::DrivenResult ErrorsDriver::run(workspace::Workspace& main, workspace::DrivenCommand& command) {
    QPointer<TfmErrors> window = new TfmErrors(main);
    window->show();
    window->edOwner->setText(command.value1);
    window->listInvalid();

    int passesLeft = kPasses;
    // A pass starts from the first row, and only while the list has rows.
    const auto startPass = [&window, &passesLeft] {
        window->firstRow();
        if (passesLeft == 0 || !window->quInvalid.isOpen() || window->quInvalid.isEmpty())
            return false;
        --passesLeft;
        window->compileAllListed();
        return true;
    };
    // The listing arrives from the session queue, and again after each pass; the run waits in
    // the window's modal loop, which the last listing ends by hiding the window. The window's
    // opening listing is read before the one of the command's owner, and only the last one shows.
    const QMetaObject::Connection next = QObject::connect(window, &TfmErrors::listed, window, [&] {
        if (!startPass())
            window->hide();
    });
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->exec();
    QObject::disconnect(next);
    if (!window)
        return workspace::DrivenResult::KeepOpen;
    window->setAttribute(Qt::WA_DeleteOnClose, true);

    // A listing that failed has told the user why; the objects may still be invalid.
    const bool objectsLeft = !window->quInvalid.isOpen() || !window->quInvalid.isEmpty();
    // The run's report names what stays invalid, for whoever reads it instead of the window.
    if (objectsLeft && main.runReport().reporting()) {
        for (const ObjectRef& object : InvalidObjects::objectsOf(window->quInvalid))
            main.runReport().report(QStringLiteral("%1 %2.%3 is still INVALID").arg(object.type, object.owner, object.name));
    }
    // Where nobody can see the window, it closes as in the multi-installation run.
    if (!objectsLeft || command.multiInstallation || main.runReport().answersAlone()) {
        window->close();
    } else if (!window->isVisible()) {
        window->show();
    }
    return objectsLeft ? workspace::DrivenResult::KeepOpen : workspace::DrivenResult::Done;
}

} // namespace deployment
