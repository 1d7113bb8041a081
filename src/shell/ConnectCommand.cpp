// Runs the connect dialog for the main session and sets the connection's fields, menus and session up.
#include "shell/ConnectCommand.h"

#include "access/OracleError.h"
#include "shell/ConnectAuditHost.h"
#include "shell/ShellQueries.h"
#include "workspace/SessionSetup.h"
#include "workspace/OracleVersion.h"
#include "shell/TfmConnect.h"
#include "shell/RunWindow.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QTimer>

namespace shell {

namespace {

// The audit password that the connect codes of an unattended run stand for.
const QString kAuditPassword = QStringLiteral("PRESKOVAL52");

void showText(platform::Dialogs& dialogs, const QString& text,
              platform::MessageKind kind = platform::MessageKind::Information) {
    platform::MessageRequest request;
    request.text = text;
    request.kind = kind;
    dialogs.messageBox(request);
}

// The rights the tool needs to read the data dictionary.
bool canReadDictionary(workspace::Workspace& main) {
    try {
        main.quSelAnyDict.close();
        main.quSelAnyDict.setSqlText(queries::dictionaryRights());
        main.quSelAnyDict.open();
        main.quSelAnyDict.close();
        return true;
    } catch (const dbaccess::OracleError&) {
        main.quSelAnyDict.close();
        return false;
    }
}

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

void runConnectCommand(workspace::Workspace& main, RunWindow& window) {
    platform::Dialogs& dialogs = main.dialogs();
    const QString typedPassword = main.connPassword;

    window.showConnecting();
    const bool saveLoginData = main.takeSaveLoginDataRequest();
    showConnectDialog(main, dialogs, main.osOracle, window.connectingWindow(), main.pAutoG, saveLoginData);
    main.pAutoG = false;

    if (!canReadDictionary(main)) {
        // In a run, a logon that failed has said why; the rights are not the reason then.
        if (!main.declRunParam || main.osOracle.isConnected())
            showText(dialogs, main.nizMissingRights);
        // An unattended run that cannot log on has failed.
        if (main.declRunParam)
            main.markRunFailed();
        window.closeWindow();
        dialogs.terminate(main.runExitCode());
    }

    if (main.osOracle.isConnected()) {
        try {
            main.p_hostAudit = detectAuditHost(main, main.connUser);
        } catch (const dbaccess::OracleError& error) {
            main.p_hostAudit.clear();
            showText(dialogs, error.message(), platform::MessageKind::Error);
        }
    }

    if (main.p_ScriptAudit) {
        if (main.p_hostAudit == QStringLiteral("N")) {
            // Audit mode without audit tables has nothing to do.
            window.closeWindow();
            dialogs.terminate(0);
        } else {
            if (main.p_hostAudit == QStringLiteral("Z")) {
                main.connPassword = !typedPassword.isEmpty() && main.connUser == main.p_hostAuditUpor ? typedPassword
                                                                                                    : kAuditPassword;
                main.connUser = main.p_hostAuditUpor;
                main.connServer = main.p_hostAuditHost;
            }
            window.showConnecting();
            main.pAutoG = true;
            showConnectDialog(main, dialogs, main.osOracle, window.connectingWindow(), true, false);
        }
    }

    if (!main.osOracle.isConnected()) {
        window.showConnection(false, false);
        return;
    }
    QString pinned;
    QString description;
    main.BeriParameter(QStringLiteral("OracleVersion"), pinned, description);
    const workspace::OracleVersionInfo version = workspace::getOracleVersion(main.osOracle, pinned);
    main.ORACLEVersion = version.major;
    main.ORACLEVersionDod = version.minor;
    main.ORACLEVersionAll = version.all;
    try {
        workspace::NastaviUserIPL(main);
    } catch (const dbaccess::OracleError& error) {
        showText(dialogs, error.message(), platform::MessageKind::Error);
    }
    bool systemParameters = false;
    try {
        systemParameters = main.tableExists(QStringLiteral("ORVI_UTIL"), QStringLiteral("SISTEMSKI_PARAMETRI"));
    } catch (const dbaccess::OracleError&) {
        systemParameters = false;
    }
    window.showConnection(true, systemParameters);
}

} // namespace shell
