// Program entry point: creates the application object and runs the message loop until the main window closes.
#include <QApplication>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALVENDO"));
    QApplication::setOrganizationName(QStringLiteral("KALVENDO"));

    // Stand-in until the real main window exists; closing it ends the message loop.
    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("KALVENDO"));
    mainWindow.resize(800, 600);
    mainWindow.show();

    // Lets the build check that the program starts and shuts down without a user at the screen.
    if (QApplication::arguments().contains(QStringLiteral("--quit-after-start")))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);

    return QApplication::exec();
}
