// Program entry point: creates the application object and the main window, and runs the message loop until the main window closes.
#include "access/Environment.h"
#include "shell/TfmMain.h"
#include "ui/ProgramDialogs.h"

#include <QApplication>
#include <QStringList>

// The build passes the project version; a bare compile still names one.
#ifndef KALVENDO_VERSION
#define KALVENDO_VERSION "0.1.0"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALVENDO"));
    QApplication::setOrganizationName(QStringLiteral("KALVENDO"));
    QApplication::setApplicationVersion(QStringLiteral(KALVENDO_VERSION));

    QStringList arguments = QApplication::arguments().mid(1);
    // Lets the build check that the program starts and shuts down without a user at the screen.
    const bool quitAfterStart = arguments.removeAll(QStringLiteral("--quit-after-start")) > 0;

    dbaccess::Environment environment;
    ui::ProgramDialogs dialogs;
    shell::TfmMain fmMain(environment, dialogs, arguments);
    if (quitAfterStart)
        return 0;

    fmMain.show();
    return QApplication::exec();
}
