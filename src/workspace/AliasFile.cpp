// Reads the alias file TNSNAMES.INI and hands its names to the access layer.
#include "workspace/AliasFile.h"

#include "access/Environment.h"
#include "platform/IniFile.h"
#include "platform/WindowsPath.h"

#include <QDir>

namespace workspace {

namespace {

const QString kSection = QStringLiteral("ALIAS");

} // namespace

AliasFile::AliasFile(const QString& folder) {
    // The file name is matched without regard to case, as Windows matched it.
    const platform::WindowsPath paths = platform::WindowsPath::fromEnvironment();
    path_ = paths.toLocal(QDir(paths.toLocal(folder)).filePath(QStringLiteral("TNSNAMES.INI")));
}

QString AliasFile::connectString(const QString& databaseName) const {
    const platform::IniFile ini(path_);
    if (!ini.valueExists(kSection, databaseName))
        return databaseName;
    return ini.readString(kSection, databaseName);
}

bool AliasFile::lists(const QString& databaseName) const {
    return platform::IniFile(path_).valueExists(kSection, databaseName);
}

bool AliasFile::add(const QString& databaseName, const QString& connectString) const {
    return platform::IniFile(path_).writeString(kSection, databaseName, connectString);
}

void AliasFile::registerWith(dbaccess::Environment& environment) const {
    const platform::IniFile ini(path_);
    for (const QString& name : ini.readSection(kSection))
        environment.setAlias(name, ini.readString(kSection, name));
}

} // namespace workspace
