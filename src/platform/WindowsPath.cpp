// Maps the Windows paths found in settings, scripts and command values onto this file system.
#include "platform/WindowsPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

bool isDriveLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString join(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The entry of `folder` named `name`, as written when it exists, otherwise the first one (in
// name order, so that the choice is stable) that matches without regard to case.
QString findEntry(const QString& folder, const QString& name) {
    if (QFileInfo::exists(join(folder, name)))
        return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

QString driveFolder(const QString& drivesFolder, const QString& letter) {
    const QString found = findEntry(drivesFolder, letter);
    return join(drivesFolder, found.isEmpty() ? letter : found);
}

} // namespace

WindowsPath::WindowsPath(QString drivesFolder) : drivesFolder_(QDir::cleanPath(std::move(drivesFolder))) {}

WindowsPath WindowsPath::fromEnvironment() {
    const QString configured = qEnvironmentVariable("KALVENDO_DRIVES");
    return WindowsPath(configured.isEmpty() ? defaultDrivesFolder() : configured);
}

QString WindowsPath::defaultDrivesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/kalvendo/drives");
}

QString WindowsPath::toLocal(const QString& path, const QString& baseFolder) const {
    QString p = path;
    p.replace(u'\\', u'/');
    const bool trailingSlash = p.size() > 1 && p.endsWith(u'/');

    QString root;
    QString rest;
    if (p.size() >= 2 && p.at(1) == u':' && isDriveLetter(p.at(0))) {
        root = driveFolder(drivesFolder_, p.left(1).toUpper());
        rest = p.mid(2);
    } else if (path.startsWith(u'\\') && !path.startsWith(QLatin1String("\\\\"))) {
        // "\SQL\X.SQL" is rooted on the current drive, which for the program is always C:.
        root = driveFolder(drivesFolder_, QStringLiteral("C"));
        rest = p;
    } else if (p.startsWith(u'/')) {
        root = QStringLiteral("/");
        rest = p;
    } else {
        root = QDir(baseFolder.isEmpty() ? QDir::currentPath() : baseFolder).absolutePath();
        rest = p;
    }

    // ".." is applied to the folder found so far, so that it climbs the real folder.
    QString current = QDir::cleanPath(root);
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    bool lookingUp = true;
    for (const QString& part : parts) {
        if (part == u'.')
            continue;
        if (part == QLatin1String("..")) {
            current = QDir::cleanPath(join(current, part));
            continue;
        }
        if (lookingUp) {
            const QString found = findEntry(current, part);
            if (!found.isEmpty()) {
                current = join(current, found);
                continue;
            }
            lookingUp = false;
        }
        current = join(current, part);
    }
    if (trailingSlash && !current.endsWith(u'/'))
        current += u'/';
    return current;
}

QString WindowsPath::toWindows(const QString& localPath) const {
    const QString clean = QDir::cleanPath(localPath);
    const QString prefix = drivesFolder_ + u'/';
    if (!clean.startsWith(prefix))
        return localPath;
    const QString inside = clean.mid(prefix.size());
    if (inside.isEmpty() || !isDriveLetter(inside.at(0)) || (inside.size() > 1 && inside.at(1) != u'/'))
        return localPath;
    QString result = inside.left(1).toUpper() + QStringLiteral(":\\") + inside.mid(2);
    result.replace(u'/', u'\\');
    if (localPath.endsWith(u'/') && !result.endsWith(u'\\'))
        result += u'\\';
    return result;
}

QString WindowsPath::windowsFolder() const {
    return toLocal(QStringLiteral("C:\\WINDOWS"));
}

} // namespace platform
