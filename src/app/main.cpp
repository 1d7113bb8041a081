// Program entry point: creates the application object and the main window, and runs the message loop until the main window closes.
#include "access/Environment.h"
#include "deployment/ScriptDriver.h"
#include "deployment/TfmMoreUsers.h"
#include "deployment/TfmScript.h"
#include "shell/CommandLine.h"
#include "shell/TfmMain.h"
#include "sqltools/TfmEditPL.h"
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
}

// The menu items and tool buttons that open task windows; each use opens a new window. The
// chooser of open script windows joins the tool button with the window list.
void connectTaskWindows(shell::TfmMain& fmMain) {
    const auto openScript = [&fmMain] { (new deployment::TfmScript(fmMain))->show(); };
    QObject::connect(fmMain.mmExecScript, &QAction::triggered, &fmMain, openScript);
    QObject::connect(fmMain.tbExecScript, &QAction::triggered, &fmMain, openScript);
    // The manager only hides when closed.
    QObject::connect(fmMain.mmInstalationsformoreusers, &QAction::triggered, &fmMain,
                     [&fmMain] { (new deployment::TfmMoreUsers(fmMain))->show(); });

    // A new, empty PL/SQL editor each time.
    const auto openEditPL = [&fmMain] { (new sqltools::TfmEditPL(fmMain))->show(); };
    QObject::connect(fmMain.mmEditPL, &QAction::triggered, &fmMain, openEditPL);
    QObject::connect(fmMain.tbEditPL, &QAction::triggered, &fmMain, openEditPL);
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
