// Where the program keeps MONITOR.INI, instance.txt and its macro file: beside the executable, or KALVENDO_HOME.
#pragma once

#include <QString>

namespace platform {

class ProgramFolder {
public:
    // KALVENDO_HOME when it is set and not empty, else the executable's folder.
    static QString path();

    // A file of the program folder.
    static QString filePath(const QString& fileName);

    // The rule itself, apart from where its inputs come from.
    static QString choose(const QString& homeOverride, const QString& executableFolder);

private:
    static QString executableFolder();
};

} // namespace platform
