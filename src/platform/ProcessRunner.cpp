// Starts an external program from a command line and reports its exit code when it ends, without waiting for it.
#include "platform/ProcessRunner.h"

#include "platform/WindowsPath.h"

#include <QProcess>
#include <QTimer>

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

ProcessRunner::ProcessRunner(QObject* parent) : QObject(parent) {}

ProcessRunner::~ProcessRunner() {
    if (process_) {
        // Nobody waits for its end any more; the program itself runs on.
        process_->disconnect(this);
        process_->setParent(nullptr);
        QObject::connect(process_, &QProcess::finished, process_, &QObject::deleteLater);
    }
}

void ProcessRunner::start(const QString& commandLine) {
    Q_ASSERT(!process_);
    commandLine_ = commandLine;
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) {
        QTimer::singleShot(0, this, [this] { end({false, 0, startFailure(commandLine_)}); });
        return;
    }
    process_ = new QProcess(this);
    process_->setProgram(programPath(words.takeFirst()));
    process_->setArguments(words);
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    // Queued: the outcome never arrives inside start(), whose caller may not be ready for it.
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end({false, 0, startFailure(commandLine_)});
    }, Qt::QueuedConnection);
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        end({true, status == QProcess::CrashExit ? -1 : exitCode, {}});
    }, Qt::QueuedConnection);
    process_->start();
    // A loader that asks for input would wait for nobody; it reads end of file instead.
    process_->closeWriteChannel();
}

void ProcessRunner::end(const Result& result) {
    if (process_) {
        process_->disconnect(this);
        process_->deleteLater();
        process_ = nullptr;
    }
    emit finished(result);
}

} // namespace platform
