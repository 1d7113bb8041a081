// Program entry point: creates the application object and the main window, and runs the message loop until the main window closes.
#include "access/Environment.h"
#include "access/LocalTimeZone.h"
#include "deployment/ErrorsDriver.h"
#include "deployment/GrantDriver.h"
#include "deployment/ScriptDriver.h"
#include "deployment/VersionDriver.h"
#include "maintenance/CompareDriver.h"
#include "maintenance/RefreshDriver.h"
#include "maintenance/ShowLogDriver.h"
#include "maintenance/SystemCheckDriver.h"
#include "maintenance/ValidationDriver.h"
#include "platform/PlatformChatter.h"
#include "platform/TIFileInfo.h"
#include "shell/CommandLine.h"
#include "shell/ProgramInformation.h"
#include "shell/TaskWindowRegistry.h"
#include "shell/TfmMain.h"
#include "sqltools/EditPLHandOff.h"
#include "sqltools/SqlPartDriver.h"
#include "ui/ProgramDialogs.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

// The windows that the command words of an unattended run drive; a word without a window here
// fails in the run with a message that names it.
void registerDrivenWindows(workspace::DrivenWindows& windows) {
    windows.add(QStringLiteral("SCRIPT"), std::make_unique<deployment::ScriptDriver>());
    windows.add(QStringLiteral("ERRORS"), std::make_unique<deployment::ErrorsDriver>());
    windows.add(QStringLiteral("VERSION"), std::make_unique<deployment::VersionDriver>());
    windows.add(QStringLiteral("COMPARE"), std::make_unique<maintenance::CompareDriver>());
    windows.add(QStringLiteral("SISTEM"), std::make_unique<maintenance::SystemCheckDriver>());
    windows.add(QStringLiteral("REFRESH"), std::make_unique<maintenance::RefreshDriver>());
    windows.add(QStringLiteral("GRANT"), std::make_unique<deployment::GrantDriver>());
    windows.add(QStringLiteral("IZVEDISQL"), std::make_unique<sqltools::SqlPartDriver>());
    windows.add(QStringLiteral("CHECK_TABLES"), std::make_unique<maintenance::ValidationDriver>());
    windows.add(QStringLiteral("SHOWLOG"), std::make_unique<maintenance::ShowLogDriver>());
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version answer at once, with or without a display.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    if (const auto text = shell::informationRequest(given)) {
        std::fputs(text->toLocal8Bit().constData(), stdout);
        return 0;
    }
    dbaccess::nameLocalTimeZone();
    // Without a display standard error is the unattended run's report; the platform's notices
    // while the application starts are kept off it too.
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        platform::silencePlatformChatter();
    QApplication app(argc, argv);
    const bool headless = QGuiApplication::platformName() == QStringLiteral("offscreen");
    if (headless && !qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        platform::silencePlatformChatter();
    QApplication::setApplicationName(QStringLiteral("KALVENDO"));
    QApplication::setOrganizationName(QStringLiteral("KALVENDO"));
    // The same version resource gives the main window's caption its version.
    QApplication::setApplicationVersion(platform::TIFileInfo(QApplication::applicationFilePath()).aiFileVersion());

    QStringList arguments = QApplication::arguments().mid(1);
    // Lets the build check that the program starts and shuts down without a user at the screen.
    const bool quitAfterStart = arguments.removeAll(QStringLiteral("--quit-after-start")) > 0;

    // The client library belongs to the access layer; the command language never sees it.
    const QString clientLibrary = shell::takeClientLibraryArgument(arguments);

    // Without a display the main window would wait for a user who is not there.
    if (headless && arguments.isEmpty() && !quitAfterStart) {
        std::fputs(shell::noCommandWithoutDisplay().toLocal8Bit().constData(), stderr);
        return 1;
    }

    dbaccess::Environment environment;
    environment.setClientLibrary(clientLibrary);
    if (shell::ProgramArguments::from(arguments).declRunParam)
        environment.announceNewDatabases();
    ui::ProgramDialogs dialogs;
    // Without a display (the offscreen platform, as under cron or CI) nobody can answer a box.
    shell::TfmMain fmMain(environment, dialogs, arguments, nullptr, headless);
    registerDrivenWindows(fmMain.drivenWindows);
    shell::registerTaskWindows(fmMain.windowOpeners);
    sqltools::installEditPLHandOff(fmMain);
    if (quitAfterStart)
        return 0;

    // Task windows open where the user last had them, wholly on the main window's screen.
    ui::WindowPlacement placement(ui::WindowPlacement::defaultPath());
    placement.setMainWindow(&fmMain);
    app.installEventFilter(&placement);

    fmMain.show();
    const int exitCode = QApplication::exec();
    // Task windows closed with the main window free themselves before the shared state goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An unattended run ends with 0 only when every command of it succeeded.
    return exitCode != 0 ? exitCode : fmMain.runExitCode();
}
