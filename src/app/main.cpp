// Program entry point: creates the application object and the main window, and runs the message loop until the main window closes.
#include "access/Environment.h"
#include "deployment/ScriptDriver.h"
#include "deployment/TfmMoreUsers.h"
#include "deployment/TfmScript.h"
#include "maintenance/TfmAudit.h"
#include "maintenance/TfmAuditOra19.h"
#include "maintenance/TfmDisTrigg.h"
#include "maintenance/TfmLock.h"
#include "maintenance/TfmLockOra19.h"
#include "maintenance/TfmPipes.h"
#include "platform/DialogTypes.h"
#include "shell/CommandLine.h"
#include "shell/TfmMain.h"
#include "ui/ProgramDialogs.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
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

// The lock and audit windows exist once per class for the whole run; closing only hides them.
// Both kinds may exist after a reconnect to a server of another version. They go before the main
// window, whose session they use.
struct SingleWindows {
    QPointer<maintenance::TfmLock> fmLock;
    QPointer<maintenance::TfmLockOra19> FfmLockOra19;
    QPointer<maintenance::TfmAudit> fmAudit;
    QPointer<maintenance::TfmAuditOra19> FfmAuditOra19;
    ~SingleWindows() {
        for (QWidget* window : {static_cast<QWidget*>(fmLock.data()), static_cast<QWidget*>(FfmLockOra19.data()),
                                static_cast<QWidget*>(fmAudit.data()), static_cast<QWidget*>(FfmAuditOra19.data())})
            delete window;
    }
};

// Shows the single window of class `W` kept in `window`, created at its first use.
template <class W, class Pointer>
void showSingle(Pointer& window, shell::TfmMain& fmMain) {
    if (!window) window = new W(fmMain);
    window->show();
    window->raise();
    window->activateWindow();
}

// The major version decides between the DBMS_JOB and the scheduler window; a version that is no
// number (before the first logon) opens none.
bool schedulerServer(shell::TfmMain& fmMain, bool& scheduler) {
    bool number = false;
    const int version = fmMain.ORACLEVersion.toInt(&number);
    if (!number) {
        fmMain.dialogs().messageBox({QStringLiteral("'%1' is not a valid integer value").arg(fmMain.ORACLEVersion), {},
                                     platform::MessageKind::Error});
        return false;
    }
    scheduler = version > 18;
    return true;
}

// The menu items and tool buttons that open task windows. The chooser of open script windows
// joins the tool button with the window list; the lock and audit windows are single, every other
// use opens a new window.
void connectTaskWindows(shell::TfmMain& fmMain, SingleWindows& single) {
    const auto openScript = [&fmMain] { (new deployment::TfmScript(fmMain))->show(); };
    QObject::connect(fmMain.mmExecScript, &QAction::triggered, &fmMain, openScript);
    QObject::connect(fmMain.tbExecScript, &QAction::triggered, &fmMain, openScript);
    // The manager only hides when closed.
    QObject::connect(fmMain.mmInstalationsformoreusers, &QAction::triggered, &fmMain,
                     [&fmMain] { (new deployment::TfmMoreUsers(fmMain))->show(); });
    QObject::connect(fmMain.mmLock, &QAction::triggered, &fmMain, [&fmMain, &single] {
        bool scheduler = false;
        if (!schedulerServer(fmMain, scheduler)) return;
        if (scheduler) showSingle<maintenance::TfmLockOra19>(single.FfmLockOra19, fmMain);
        else showSingle<maintenance::TfmLock>(single.fmLock, fmMain);
    });
    QObject::connect(fmMain.mmAudit, &QAction::triggered, &fmMain, [&fmMain, &single] {
        bool scheduler = false;
        if (!schedulerServer(fmMain, scheduler)) return;
        if (scheduler) showSingle<maintenance::TfmAuditOra19>(single.FfmAuditOra19, fmMain);
        else showSingle<maintenance::TfmAudit>(single.fmAudit, fmMain);
    });
    QObject::connect(fmMain.mmPipe, &QAction::triggered, &fmMain, [&fmMain] { (new maintenance::TfmPipes(fmMain))->show(); });
    QObject::connect(fmMain.mmSearchfordisabledtriggers, &QAction::triggered, &fmMain,
                     [&fmMain] { (new maintenance::TfmDisTrigg(fmMain))->show(); });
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
    SingleWindows single;
    // Without a display (the offscreen platform, as under cron or CI) nobody can answer a box.
    fmMain.answerBoxesAlone = QGuiApplication::platformName() == QStringLiteral("offscreen");
    registerDrivenWindows(fmMain.drivenWindows);
    connectTaskWindows(fmMain, single);
    if (quitAfterStart)
        return 0;

    fmMain.show();
    const int exitCode = QApplication::exec();
    // Task windows closed with the main window free themselves before the shared state goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An unattended run ends with 0 only when every command of it succeeded.
    return exitCode != 0 ? exitCode : fmMain.runExitCode();
}
