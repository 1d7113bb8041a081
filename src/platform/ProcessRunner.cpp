// Starts an external program from a command line and waits for its exit code.
#include "platform/ProcessRunner.h"

#include "platform/WindowsPath.h"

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

    process.start();
    // A loader that asks for input would wait for nobody; it reads end of file instead.
    process.closeWriteChannel();
    // The unattended run goes on only with the program's exit code, so it waits here for as long
    // as the program runs, without serving events in a loop of its own.
    if (process.waitForStarted(-1))
        process.waitForFinished(-1);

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
