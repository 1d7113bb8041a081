// Starts an external program from a command line and reports its exit code when it ends, without waiting for it.
#pragma once

#include <QObject>
#include <QString>

class QProcess;

namespace platform {

// One program at a time. The caller's thread never waits for the program: its end arrives as
// the `finished` signal from the event loop, however long it runs, and the windows stay
// responsive meanwhile.
//
//     connect(&runner, &ProcessRunner::finished, this, [this](const ProcessRunner::Result& r) { ... });
//     runner.start(loader + u' ' + file);
class ProcessRunner : public QObject {
    Q_OBJECT

public:
    struct Result {
        bool started = false;
        int exitCode = 0;    // the program's exit code; -1 when it crashed
        QString errorText;   // why it could not be started; empty otherwise
    };

    explicit ProcessRunner(QObject* parent = nullptr);
    // A program still running is left to run on by itself.
    ~ProcessRunner() override;

    // `commandLine` is split as a shell splits it (double quotes group words); its first word is
    // the program, a Windows path mapped onto this file system or a name looked up on the PATH.
    // Standard output and error go to the program's own; it reads end of file as its input.
    // `finished` follows, also when the program cannot be started (never from within start).
    void start(const QString& commandLine);
    bool isRunning() const { return process_ != nullptr; }

signals:
    void finished(const platform::ProcessRunner::Result& result);

private:
    void end(const Result& result);

    QProcess* process_ = nullptr;
    QString commandLine_;
};

} // namespace platform
