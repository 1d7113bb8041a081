// Starts an external program from a command line and waits for its exit code while the windows stay alive.
#pragma once

#include <QString>

namespace platform {

class ProcessRunner {
public:
    struct Result {
        bool started = false;
        int exitCode = 0;    // the program's exit code; -1 when it crashed
        QString errorText;   // why it could not be started or watched; empty otherwise
    };

    // `commandLine` is split as a shell splits it (double quotes group words); its first word is
    // the program, a Windows path mapped onto this file system or a name looked up on the PATH.
    // Pending events are processed while the program runs, so timers and windows keep working;
    // there is no time limit. Standard output and error go to the program's own.
    static Result runAndWait(const QString& commandLine);
};

} // namespace platform
