// Starts an external program from a command line and waits for its exit code while the windows stay alive.
#include "platform/ProcessRunner.h"

#include "platform/WindowsPath.h"

#include <QEventLoop>
#include <QProcess>

namespace platform {

namespace {

QString startFailure(const QString& commandLine) {
    return QStringLiteral("Ne morem štartati procesa. \r\n\r\n") + commandLine;
}

// A program written as a Windows path (`C:\ORA\BIN\IMP80`) lives under the drives folder; a bare
// name is left to the PATH lookup.
QString programPath(const QString& program) {
    if (program.contains(u'\\') || (program.size() > 1 && program[1] == u':'))
        return WindowsPath::fromEnvironment().toLocal(program);
    return program;
}

} // namespace

ProcessRunner::Result ProcessRunner::runAndWait(const QString& commandLine) {
    Result result;
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) {
        result.errorText = startFailure(commandLine);
        return result;
    }
    QProcess process;
    process.setProgram(programPath(words.takeFirst()));
    process.setArguments(words);
    process.setProcessChannelMode(QProcess::ForwardedChannels);

    // The loop runs until the program ends or fails to start; the windows are served meanwhile.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || process.state() == QProcess::NotRunning)
            loop.quit();
    });
    process.start();
    // A loader that asks for input would wait for nobody; it reads end of file instead.
    process.closeWriteChannel();
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        loop.exec();

    if (process.error() == QProcess::FailedToStart) {
        result.errorText = startFailure(commandLine);
        return result;
    }
    result.started = true;
    if (process.state() != QProcess::NotRunning) {
        result.errorText = QStringLiteral("Dostop do procesa onemogočen.");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    return result;
}

} // namespace platform
