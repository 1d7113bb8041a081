// Maps the Windows paths found in settings, scripts and command values onto this file system.
#pragma once

#include <QString>

namespace platform {

// `C:\SQL\DEPLOY.SQL` becomes `<drives>/C/SQL/deploy.sql`: backslashes turn into slashes, a drive
// letter names a folder under the drives folder, and each component that is not found as written
// is looked up without regard to case, because command values arrive upper-cased and settings were
// written on a file system that ignores case. Local paths pass through the same lookup unchanged.
class WindowsPath {
public:
    explicit WindowsPath(QString drivesFolder);

    // Drives under KALVENDO_DRIVES, or under defaultDrivesFolder() when it is not set.
    static WindowsPath fromEnvironment();

    // "kalvendo/drives" in the user's data folder.
    static QString defaultDrivesFolder();

    const QString& drivesFolder() const { return drivesFolder_; }

    // The local path of `path`. A path rooted with '\' lies on drive C; one rooted with '/' is a
    // local path. A relative path resolves against `baseFolder` (a local folder;
    // the current folder when empty). Where the lookup finds nothing, the rest of the path is
    // kept as written, so that a file can be created under the best match found so far.
    QString toLocal(const QString& path, const QString& baseFolder = {}) const;

    // The path as the program shows it: a path under a drive folder becomes `X:\...`; any other
    // path is returned as it is.
    QString toWindows(const QString& localPath) const;

    // The system's Windows folder (C:\WINDOWS), where INI files opened by a bare name live.
    QString windowsFolder() const;

private:
    QString drivesFolder_;
};

} // namespace platform
