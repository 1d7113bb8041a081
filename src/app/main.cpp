// Program entry point: creates the application object and the main window, and runs the message loop until the main window closes.
#include "access/Environment.h"
#include "deployment/ErrorsDriver.h"
#include "deployment/ScriptDriver.h"
#include "deployment/TfmCheckVersion.h"
#include "deployment/TfmErrors.h"
#include "deployment/TfmMoreUsers.h"
#include "deployment/TfmScript.h"
#include "deployment/VersionDriver.h"
#include "shell/CommandLine.h"
#include "shell/TfmMain.h"
#include "ui/ProgramDialogs.h"

#include <QAction>
#include <QApplication>
#include <QStringList>

#include <memory>

// The build passes the project version; a bare compile still names one.
#ifndef KALVENDO_VERSION
#define KALVENDO_VERSION "0.1.0"
#endif

namespace {

// The windows that the command words of an unattended run drive; a word without a window here
// fails in the run with a message that names it.
void registerDrivenWindows(workspace::DrivenWindows& windows) {
    windows.add(QStringLiteral("SCRIPT"), std::make_unique<deployment::ScriptDriver>());
    windows.add(QStringLiteral("ERRORS"), std::make_unique<deployment::ErrorsDriver>());
    windows.add(QStringLiteral("VERSION"), std::make_unique<deployment::VersionDriver>());
}

// The menu items and tool buttons that open task windows; each use opens a new window. The
// chooser of open windows joins the tool buttons with the window list.
void connectTaskWindows(shell::TfmMain& fmMain) {
    const auto openScript = [&fmMain] { (new deployment::TfmScript(fmMain))->show(); };
    QObject::connect(fmMain.mmExecScript, &QAction::triggered, &fmMain, openScript);
    QObject::connect(fmMain.tbExecScript, &QAction::triggered, &fmMain, openScript);
    const auto openErrors = [&fmMain] { (new deployment::TfmErrors(fmMain))->show(); };
    QObject::connect(fmMain.mmStatus, &QAction::triggered, &fmMain, openErrors);
    QObject::connect(fmMain.tbErrors, &QAction::triggered, &fmMain, openErrors);
    const auto openVersionCheck = [&fmMain] { (new deployment::TfmCheckVersion(fmMain))->show(); };
    QObject::connect(fmMain.mmVersionCheck, &QAction::triggered, &fmMain, openVersionCheck);
    QObject::connect(fmMain.tbOpenProject, &QAction::triggered, &fmMain, openVersionCheck);
    // The manager only hides when closed.
    QObject::connect(fmMain.mmInstalationsformoreusers, &QAction::triggered, &fmMain,
                     [&fmMain] { (new deployment::TfmMoreUsers(fmMain))->show(); });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALVENDO"));
    QApplication::setOrganizationName(QStringLiteral("KALVENDO"));
    QApplication::setApplicationVersion(QStringLiteral(KALVENDO_VERSION));

    QStringList arguments = QApplication::arguments().mid(1);
    // Lets the build check that the program starts and shuts down without a user at the screen.
    const bool quitAfterStart = arguments.removeAll(QStringLiteral("--quit-after-start")) > 0;

    // The client library belongs to the access layer; the command language never sees it.
    const QString clientLibrary = shell::takeClientLibraryArgument(arguments);

    dbaccess::Environment environment;
    environment.setClientLibrary(clientLibrary);
    ui::ProgramDialogs dialogs;
    shell::TfmMain fmMain(environment, dialogs, arguments);
    // Without a display (the offscreen platform, as under cron or CI) nobody can answer a box.
    fmMain.answerBoxesAlone = QGuiApplication::platformName() == QStringLiteral("offscreen");
    registerDrivenWindows(fmMain.drivenWindows);
    connectTaskWindows(fmMain);
    if (quitAfterStart)
        return 0;

    fmMain.show();
    const int exitCode = QApplication::exec();
    // Task windows closed with the main window free themselves before the shared state goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An unattended run ends with 0 only when every command of it succeeded.
    return exitCode != 0 ? exitCode : fmMain.runExitCode();
}
