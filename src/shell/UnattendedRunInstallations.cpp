// The multi-installation run: every installation of ORVI_UTIL.ORVI_INSTALATIONS in turn, under its own owners.
#include "shell/UnattendedRun.h"

#include "access/DataSet.h"
#include "access/Query.h"
#include "deployment/InstallationRegistry.h"
#include "deployment/ScriptLoader.h"
#include "shell/ShellQueries.h"
#include "shell/RunStop.h"
#include "shell/RunWindow.h"
#include "workspace/Workspace.h"

#include <QDateTime>
#include <QPlainTextEdit>

#include <vector>

namespace shell {

namespace {

// The application's owners PLOM and DIRERU stand for the current installation's own owners.
void takeInstallationOwner(workspace::Workspace& main) {
    if (main.connUser == QStringLiteral("PLOM")) {
        main.connUser = main.currUserAsPlom;
        main.connPassword = main.currPassAsPlom;
    } else if (main.connUser == QStringLiteral("DIRERU")) {
        main.connUser = main.currUserAsFaktur;
        main.connPassword = main.currPassAsFaktur;
    }
}

} // namespace

void UnattendedRun::runInstallations() {
    // Read completely first: each installation's logon replaces the session the rows came from.
    installations_ = deployment::InstallationRegistry::readInstallations(main_.osOracle);
    installation_ = 0;
    mainLogon_ = {main_.connUser, main_.connPassword, main_.connServer};
    continueInstallations();
}

void UnattendedRun::continueInstallations() {
    for (; installation_ < installations_.size(); ++installation_) {
        if (!listOpen_) {
            // The next installation's logon waits for the windows of this one that run on.
            if (installation_ > 0 && windowsRunningOn_ > 0) {
                waiting_ = Waiting::NextServer;
                return;
            }
            runInstallation(installations_[installation_]);
        }
        if (!continueList())
            return;
        finishInstallation();
    }
    logBackOn();
}

void UnattendedRun::logBackOn() {
    // The caption, new worksheets and every later statement take the main session for the user
    // the caption names; the last installation's owner must not stay behind it.
    if (installations_.empty())
        return;
    const bool savedAuto = main_.pAutoG;
    main_.connUser = mainLogon_.user;
    main_.connPassword = mainLogon_.password;
    main_.connServer = mainLogon_.server;
    main_.pAutoG = true;
    window_.connectMainSession();
    main_.pAutoG = savedAuto;
    if (!main_.osOracle.isConnected())
        throw RunStop{};
}

void UnattendedRun::runInstallation(const deployment::Installation& installation) {
    main_.currUserIndex = installation.userIndex;
    main_.currInstanceAs = installation.instance;
    main_.currUserAsPlom = installation.userPlom;
    main_.currPassAsPlom = installation.passPlom;
    main_.currUserAsFaktur = installation.userFaktur;
    main_.currPassAsFaktur = installation.passFaktur;

    savedUser_ = main_.connUser;
    savedServer_ = main_.connServer;
    savedPassword_ = main_.connPassword;
    savedAuto_ = main_.pAutoG;
    main_.connServer = installation.instance;
    takeInstallationOwner(main_);
    main_.pAutoG = true;
    window_.connectMainSession();

    listOpen_ = true;
    listRuns_ = false;
    if (main_.osOracle.isConnected()) {
        main_.pExecuteScriptNapaka = false;
        listRuns_ = IzvediCeloSkriptoVecUserjev();
    }
}

void UnattendedRun::finishInstallation() {
    listOpen_ = false;
    if (main_.osOracle.isConnected()) {
        if (listRuns_)
            largeRollbackSegmentOffAtEnd();
        shraniMUStatus(main_.currUserIndex, main_.pExecuteScriptNapaka ? QStringLiteral("E") : QStringLiteral("X"));
    }
    main_.connUser = savedUser_;
    main_.connPassword = savedPassword_;
    main_.connServer = savedServer_;
    main_.pAutoG = savedAuto_;
    if (!main_.osOracle.isConnected())
        throw RunStop{};
}

bool UnattendedRun::IzvediCeloSkriptoVecUserjev() {
    if (main_.currMinimizedMain == QStringLiteral("D"))
        window_.minimize();
    if (!main_.osOracle.isConnected())
        window_.connectMainSession();
    if (arguments_.runParamType.isEmpty())
        return false;
    lines_ = currentCommandLines();
    line_ = 0;
    state_ = ListState{};
    multiInstallation_ = true;
    return true;
}

void UnattendedRun::connectInstallationOwner(const ParsedCommand& command) {
    // Server and password stay those of the installation; the logon waits for the user.
    if (!command.value1.isEmpty())
        main_.connUser = upperAscii(command.value1);
    takeInstallationOwner(main_);
    window_.connectMainSession();
    if (!main_.osOracle.isConnected())
        throw RunStop{};
}

bool UnattendedRun::scriptHasRowsForOwner(const QString& script) {
    const deployment::ScriptStatuses stored = deployment::ScriptLoader(main_.osOracle).statuses(script, main_.connUser);
    if (stored.unfinished()) {
        // Not run again, but a script left half done fails this installation as a stop would.
        main_.pExecuteScriptNapaka = true;
        main_.markRunFailed();
        main_.dialogs().messageBox(
            {deployment::unfinishedScriptMessage(main_.currLanguage, script, stored), {}, platform::MessageKind::Error});
    }
    return stored.total() != 0;
}

void UnattendedRun::shraniMUStatus(int upor, const QString& status) {
    dbaccess::Query& update = main_.quUpdateStatusMU;
    update.setSql(queries::installationStatus());
    update.deleteVariables();
    update.declareVariable(QStringLiteral("status"), dbaccess::VariableType::String);
    update.declareVariable(QStringLiteral("datum"), dbaccess::VariableType::Date);
    update.declareVariable(QStringLiteral("upor"), dbaccess::VariableType::Integer);
    update.setVariable(QStringLiteral("status"), status);
    // Whole seconds, as the column keeps them.
    const QDateTime now = QDateTime::currentDateTime();
    update.setVariable(QStringLiteral("datum"), now.addMSecs(-now.time().msec()));
    update.setVariable(QStringLiteral("upor"), upor);
    update.execute();
    main_.osOracle.commit();
}

} // namespace shell
