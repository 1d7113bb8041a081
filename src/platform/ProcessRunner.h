// Starts an external program from a command line and waits for its exit code.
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
    // The caller waits until the program ends, however long that takes; events that come due
    // meanwhile are served afterwards (no event loop of its own runs here). Standard output and error go to the program's own.
    static Result runAndWait(const QString& commandLine);
};

} // namespace platform
