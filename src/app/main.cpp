// Program entry point: creates the application object and the main window, and runs the message loop until the main window closes.
#include "access/Environment.h"
#include "deployment/ErrorsDriver.h"
#include "deployment/GrantDriver.h"
#include "deployment/ScriptDriver.h"
#include "deployment/TfmCheckVersion.h"
#include "deployment/TfmErrors.h"
#include "deployment/TfmGrantAll.h"
#include "deployment/TfmInstUsers.h"
#include "deployment/TfmMoreUsers.h"
#include "deployment/TfmProject.h"
#include "deployment/TfmScript.h"
#include "deployment/TfmtableUtil.h"
#include "deployment/VersionDriver.h"
#include "maintenance/CompareDriver.h"
#include "maintenance/RefreshDriver.h"
#include "maintenance/ShowLogDriver.h"
#include "maintenance/SystemCheckDriver.h"
#include "maintenance/TFmDolTabel.h"
#include "maintenance/TfmAly.h"
#include "maintenance/TfmAudit.h"
#include "maintenance/TfmAuditOra19.h"
#include "maintenance/TfmBeriFile.h"
#include "maintenance/TfmCmpStru.h"
#include "maintenance/TfmDisTrigg.h"
#include "maintenance/TfmGenReplProc.h"
#include "maintenance/TfmKocka.h"
#include "maintenance/TfmLock.h"
#include "maintenance/TfmOrviMonitor.h"
#include "maintenance/TfmLockOra19.h"
#include "maintenance/TfmLongLogins.h"
#include "maintenance/TfmOrviLog.h"
#include "maintenance/TfmPipes.h"
#include "maintenance/TfmRefresh.h"
#include "maintenance/TfmDisRef.h"
#include "maintenance/TfmGenReplProc.h"
#include "maintenance/TfmRepairTable.h"
#include "maintenance/TfmShowLog.h"
#include "maintenance/TfmSysCheck.h"
#include "maintenance/TfmValiStru.h"
#include "maintenance/ValidationDriver.h"
#include "platform/PlatformChatter.h"
#include "platform/TIFileInfo.h"
#include "shell/CommandLine.h"
#include "shell/ProgramInformation.h"
#include "shell/TfmMain.h"
#include "shell/TfmSistemskiParametri.h"
#include "sqltools/EditPLHandOff.h"
#include "sqltools/SqlPartDriver.h"
#include "sqltools/TfmEditPL.h"
#include "sqltools/TfmMasterDetail.h"
#include "sqltools/TfmplSQLStru.h"
#include "sqltools/TfmSQLPart.h"
#include "sqltools/TfmSQLUtl.h"
#include "sqltools/TfmTableStru.h"
#include "sqltools/TfmWorkSheet.h"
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

// The task windows that menu items, tool buttons and other windows open by name, one line per
// window (see workspace/WindowOpeners.h for the names the main window opens and how). A window
// that has not joined leaves its menu item and tool button disabled.
void registerTaskWindows(workspace::WindowOpeners& openers) {
    openers.add(QStringLiteral("fmSistemskiParametri"), workspace::OpenMode::NewModal,
                [](workspace::Workspace& main, platform::Dialogs&) { return new shell::TfmSistemskiParametri(main); });
    openers.add(QStringLiteral("fmInstUsers"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmInstUsers(main);
    });
    openers.add(QStringLiteral("fmScript"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmScript(main);
    });
    openers.add(QStringLiteral("fmtableUtil"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmtableUtil(main);
    });
    openers.add(QStringLiteral("fmMoreUsers"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmMoreUsers(main);
    });
    openers.add(QStringLiteral("fmTableStru"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmTableStru(main);
    });
    openers.add(QStringLiteral("fmEditPL"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmEditPL(main);
    });
    openers.add(QStringLiteral("fmErrors"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmErrors(main);
    });
    openers.add(QStringLiteral("fmCheckVersion"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmCheckVersion(main);
    });
    openers.add(QStringLiteral("fmLock"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmLock(main); });
    openers.add(QStringLiteral("fmLockOra19"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmLockOra19(main); });
    openers.add(QStringLiteral("fmAudit"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmAudit(main); });
    openers.add(QStringLiteral("fmAuditOra19"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmAuditOra19(main); });
    openers.add(QStringLiteral("fmKocka"), [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmKocka(main); });
    openers.add(QStringLiteral("fmOrviMonitor"),
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmOrviMonitor(main); });
    openers.add(QStringLiteral("FmDolTabel"), [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TFmDolTabel(main); });
    openers.add(QStringLiteral("fmLongLogins"),
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmLongLogins(main); });
    openers.add(QStringLiteral("fmAly"), [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmAly(main); });
    openers.add(QStringLiteral("fmPipes"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmPipes(main);
    });
    openers.add(QStringLiteral("fmRefresh"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmRefresh(main);
    });
    openers.add(QStringLiteral("fmDisTrigg"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmDisTrigg(main);
    });
    openers.add(QStringLiteral("fmDisRef"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmDisRef(main);
    });
    openers.add(QStringLiteral("fmRepairTable"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmRepairTable(main);
    });
    openers.add(QStringLiteral("fmValiStru"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmValiStru(main);
    });
    openers.add(QStringLiteral("fmProject"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmProject(main);
    });
    openers.add(QStringLiteral("fmGenReplProc"), workspace::OpenMode::Single,
                [](workspace::Workspace& main, platform::Dialogs&) { return new maintenance::TfmGenReplProc(main); });
    openers.add(QStringLiteral("WorkSheet"), [](workspace::Workspace& main, platform::Dialogs&) {
        return sqltools::TfmWorkSheet::create(main);
    });
    openers.add(QStringLiteral("fmMasterDetail"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmMasterDetail(main);
    });
    openers.add(QStringLiteral("fmplSQLStru"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmplSQLStru(main);
    });
    // No control opens it: its main-window item stays hidden.
    openers.add(QStringLiteral("fmSQLUtl"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmSQLUtl(main);
    });
    openers.add(QStringLiteral("fmCmpStru"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmCmpStru(main);
    });
    openers.add(QStringLiteral("fmSysCheck"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmSysCheck(main);
    });
    openers.add(QStringLiteral("fmSQLPart"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new sqltools::TfmSQLPart(main);
    });
    openers.add(QStringLiteral("fmGrantAll"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new deployment::TfmGrantAll(main);
    });
    openers.add(QStringLiteral("fmOrviLog"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmOrviLog(main);
    });
    openers.add(QStringLiteral("fmShowLog"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmShowLog(main);
    });
    openers.add(QStringLiteral("fmBeriFile"), [](workspace::Workspace& main, platform::Dialogs&) {
        return new maintenance::TfmBeriFile(main);
    });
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
    // Every DATE value fetched becomes a local date and time. With TZ unset the C library reads
    // the zone file again for each one; the same zone, named, is read once.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    // Without a display standard error is the unattended run's report.
    const bool headless = QGuiApplication::platformName() == QStringLiteral("offscreen");
    if (headless)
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
    registerTaskWindows(fmMain.windowOpeners);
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
