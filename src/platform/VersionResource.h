// A file's version resource as the operating system hands it out: its translations and its text values, found by query paths.
#pragma once

#include <QString>
#include <QtGlobal>

#include <map>
#include <optional>
#include <vector>

namespace platform {

class VersionResource {
public:
    // The resource of a file, or none when it has none. A Linux program file carries no
    // resource, so the program's own file answers with the one compiled into the program, and
    // every other file with none.
    static std::optional<VersionResource> of(const QString& fileName);
    // The resource compiled into the program from the project version.
    static VersionResource program();

    // Appends an entry to "\VarFileInfo\Translation".
    void addTranslation(quint16 language, quint16 codePage);
    // Sets the value `name` of the string table whose translation key is `key` ("040904b0").
    void setString(const QString& key, const QString& name, const QString& value);

    // The first translation entry as one number: the language in the low 16 bits, the code page
    // in the high 16 bits. None when the resource lists no translation.
    std::optional<quint32> firstTranslation() const;
    // The text at a path such as "\StringFileInfo\040904b0\FileVersion"; repeated separators are
    // accepted and names compared without regard to case, as the version query does.
    std::optional<QString> query(const QString& path) const;

private:
    static QString normalised(const QString& path);

    std::vector<quint32> translations_;
    std::map<QString, QString> strings_;
};

} // namespace platform
