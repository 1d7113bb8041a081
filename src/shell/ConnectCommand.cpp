// Runs the connect dialog for the main session and sets the connection's fields, menus and session up.
#include "shell/ConnectCommand.h"

#include "access/OracleError.h"
#include "shell/AfterLogonReads.h"
#include "shell/RunWindow.h"
#include "shell/TfmConnect.h"
#include "ui/WindowMessages.h"
#include "workspace/SessionSetup.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace shell {

namespace {

// The audit password that the connect codes of an unattended run stand for.
const QString kAuditPassword = QStringLiteral("PRESKOVAL52");

} // namespace

bool showConnectDialog(workspace::Workspace& main, platform::Dialogs& dialogs, dbaccess::Session& session, QWidget* connForm,
                       bool autoConfirm, bool saveLoginData) {
    // A dialog that waits for the user cannot be answered without a display: that logon fails.
    if (!autoConfirm && main.runReport().answersAlone()) {
        const QString logon = main.connUser.isEmpty() && main.connServer.isEmpty()
            ? QString()
            : QStringLiteral(" for %1@%2").arg(main.connUser, main.connServer);
        main.runReport().report(QStringLiteral("The connect dialog%1 waits for an answer, and without a display nobody can "
                                               "give one; the run needs a CONNECT line that logs on by itself.")
                                    .arg(logon));
        return session.isConnected();
    }
    QPointer<TfmConnect> dialog = new TfmConnect(main, dialogs, connForm);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->doaOracle = &session;
    dialog->connForm = connForm;
    if (autoConfirm) {
        dialog->tiAuto->start();
        dialog->cbConnect->setEnabled(false);
    }
    dialog->setAiSaveLoginData(saveLoginData);
    dialog->exec();
    if (dialog)
        delete dialog;
    return session.isConnected();
}

namespace {

// One connect command, from the dialog to the connection's set-up; its reads of the main session
// run through `reads`, so that each step after one of them is a continuation.
struct ConnectRun {
    workspace::Workspace& main;
    RunWindow& window;
    SessionReads reads;
    std::function<void()> done;
    QString typedPassword;

    void finish() {
        if (done)
            done();
    }
};

void takeSetUp(ConnectRun& run, const AfterLogonReads::SetUp& setUp) {
    workspace::Workspace& main = run.main;
    main.ORACLEVersion = setUp.version.major;
    main.ORACLEVersionDod = setUp.version.minor;
    main.ORACLEVersionAll = setUp.version.all;
    if (setUp.dateFormatRefused)
        ui::showMessage(main.dialogs(), workspace::wrongDateFormatText());
    if (setUp.setUpError)
        ui::showError(main.dialogs(), *setUp.setUpError);
    run.window.showConnection(true, setUp.systemParameters);
    run.finish();
}

void setUpConnection(const std::shared_ptr<ConnectRun>& run) {
    if (!run->main.osOracle.isConnected()) {
        run->window.showConnection(false, false);
        run->finish();
        return;
    }
    auto setUp = std::make_shared<AfterLogonReads::SetUp>();
    run->reads([run, setUp] { *setUp = AfterLogonReads::setUp(run->main); },
               [run, setUp] { takeSetUp(*run, *setUp); });
}

void takeAdmission(const std::shared_ptr<ConnectRun>& run, const AfterLogonReads::Admission& admission) {
    workspace::Workspace& main = run->main;
    platform::Dialogs& dialogs = main.dialogs();
    if (!admission.dictionaryReadable) {
        // In a run, a logon that failed has said why; the rights are not the reason then.
        if (!main.declRunParam || main.osOracle.isConnected())
            ui::showMessage(dialogs, main.nizMissingRights);
        // An unattended run that cannot log on has failed.
        if (main.declRunParam)
            main.markRunFailed();
        run->window.closeWindow();
        dialogs.terminate(main.runExitCode());
    }

    if (main.osOracle.isConnected()) {
        main.p_hostAudit = admission.auditHost;
        if (admission.auditError) {
            main.p_hostAudit.clear();
            ui::showError(dialogs, *admission.auditError);
        }
    }

    if (main.p_ScriptAudit) {
        if (main.p_hostAudit == QStringLiteral("N")) {
            // Audit mode without audit tables has nothing to do.
            run->window.closeWindow();
            dialogs.terminate(0);
        } else {
            if (main.p_hostAudit == QStringLiteral("Z")) {
                main.connPassword = !run->typedPassword.isEmpty() && main.connUser == main.p_hostAuditUpor
                    ? run->typedPassword
                    : kAuditPassword;
                main.connUser = main.p_hostAuditUpor;
                main.connServer = main.p_hostAuditHost;
            }
            run->window.showConnecting();
            main.pAutoG = true;
            showConnectDialog(main, dialogs, main.osOracle, run->window.connectingWindow(), true, false);
        }
    }
    setUpConnection(run);
}

} // namespace

SessionReads readsAtOnce() {
    return [](const std::function<void()>& work, const std::function<void()>& then) {
        work();
        then();
    };
}

void runConnectCommand(workspace::Workspace& main, RunWindow& window, SessionReads reads, std::function<void()> done) {
    auto run = std::make_shared<ConnectRun>(ConnectRun{main, window, std::move(reads), std::move(done), main.connPassword});

    window.showConnecting();
    const bool saveLoginData = main.takeSaveLoginDataRequest();
    showConnectDialog(main, main.dialogs(), main.osOracle, window.connectingWindow(), main.pAutoG, saveLoginData);
    main.pAutoG = false;

    auto admission = std::make_shared<AfterLogonReads::Admission>();
    run->reads([run, admission] { *admission = AfterLogonReads::admit(run->main); },
               [run, admission] { takeAdmission(run, *admission); });
}

} // namespace shell
