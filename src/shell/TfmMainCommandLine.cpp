// The main window's command-line step at creation and the start of the unattended run at the first activation.
#include "shell/TfmMain.h"

#include "platform/Dialogs.h"
#include "platform/RegistryStore.h"
#include "shell/ConnectLoginData.h"
#include "shell/ConnectValues.h"
#include "shell/MainPasswordSources.h"
#include "shell/TKript.h"
#include "shell/UnattendedRun.h"


namespace shell {

std::optional<SavedLogin> readSavedLogin(const platform::RegistryStore& registry, platform::Dialogs& dialogs) {
    const LoginDataRead read = ReadLoginData(registry);
    if (!read.failure.isEmpty()) {
        dialogs.messageBox({read.failure + QStringLiteral("\r\n\r\nThe logon goes on without the saved login data."),
                            {}, platform::MessageKind::Error});
    }
    if (!read.data)
        return std::nullopt;
    return SavedLogin{read.data->user, read.data->password, read.data->alias};
}

PasswordSources mainPasswordSources(platform::Dialogs& dialogs) {
    PasswordSources sources;
    sources.storedPassword = [](const QString& server, const QString& user) {
        return TKript::vzemiGeslo(server, user);
    };
    sources.savedLogin = [&dialogs] {
        const platform::RegistryStore registry;
        return readSavedLogin(registry, dialogs);
    };
    return sources;
}

void TfmMain::applyCommandLine() {
    runParams_ = ProgramArguments::from(arguments_);
    const ProgramArguments& arguments = runParams_;

    pAutoG = false;
    // The list starts as the memo's one empty line; a missing command file leaves it so.
    meVhodParam.clear();
    declRunParam = arguments.declRunParam;
    if (!arguments.declRunParam)
        return;
    commandFileProblem_ = commandFileProblem(arguments);
    const std::optional<QStringList> lines = commandLines(arguments);
    if (!lines)
        return;
    meVhodParam = *lines;

    bool connectApplied = false;
    for (const QString& line : *lines) {
        const ParsedCommand command = parseCommand(line);
        if (command.word == QStringLiteral("SAVELOGINDATA")) {
            bSaveLoginData = true;
        } else if (command.word == QStringLiteral("USELOGINDATA")) {
            bUseLoginData = true;
        } else if (command.word == QStringLiteral("CLEARLOGINDATA")) {
            bClearLoginData = true;
        } else if (command.word == QStringLiteral("LANGUAGE")) {
            currLanguage = command.value1;
        } else if (command.word == QStringLiteral("CONNECT") && !connectApplied) {
            connectApplied = true;
            ConnectFields fields = connectFields(*this);
            applyStartupConnect(fields, command, arguments, mainPasswordSources(dialogs()));
            takeConnectFields(*this, fields);
        }
    }
}

bool TfmMain::endRunWithoutCommands() {
    if (commandFileProblem_.isEmpty() || !prvicNaFormi)
        return false;
    runReport().startReporting(answerBoxesAlone);
    dialogs().messageBox({commandFileProblem_, {}, platform::MessageKind::Error});
    markRunFailed();
    close();
    dialogs().terminate(runExitCode());
    return true;
}

void TfmMain::runCommandLines() {
    // Modal windows of the run give the focus back to this window; those activations must not
    // start the run a second time, nor may any later one.
    if (run_)
        return;
    run_ = std::make_shared<UnattendedRun>(*this, *this, runParams_);
    run_->run();
}

bool TfmMain::unattendedRunInProgress() const {
    return run_ && !run_->finished();
}

} // namespace shell
