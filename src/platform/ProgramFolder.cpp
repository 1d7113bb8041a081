// Where the program keeps MONITOR.INI, instance.txt and its macro file: beside the executable, or KALVENDO_HOME.
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString ProgramFolder::choose(const QString& homeOverride, const QString& executableFolder) {
    const QString folder = homeOverride.isEmpty() ? executableFolder : homeOverride;
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString ProgramFolder::path() {
    return choose(qEnvironmentVariable("KALVENDO_HOME"), executableFolder());
}

QString ProgramFolder::filePath(const QString& fileName) {
    return QDir(path()).filePath(fileName);
}

QString ProgramFolder::executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Test programs and tools may ask before (or without) an application object.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

} // namespace platform
