// The version information of a program file: the ten texts of its version resource, the file version in parts, and the file's date.
#pragma once

#include "platform/VersionResource.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>

namespace platform {

class TIFileInfo {
public:
    // Reads the resource the operating system gives for the file (see VersionResource::of).
    explicit TIFileInfo(const QString& AFileName);
    // Reads the given resource; none stands for a file without one.
    TIFileInfo(const QString& AFileName, const std::optional<VersionResource>& resource);

    // The text every value holds when the file has no version resource.
    static inline const QString kNoFileInfo = QStringLiteral("No file info.");

    // The key of a translation's string table: (language << 16) | code page in lower-case
    // hexadecimal, with one "0" put in front when it has fewer than 8 digits.
    static QString translationKey(quint16 language, quint16 codePage);

    const QString& aiCompanyName() const { return FsCompanyName; }
    const QString& aiFileDescription() const { return FsFileDescription; }
    const QString& aiFileVersion() const { return FsFileVersion; }
    const QString& aiInternalName() const { return FsInternalName; }
    const QString& aiLegalCopyright() const { return FsLegalCopyright; }
    const QString& aiLegalTrademarks() const { return FsLegalTrademarks; }
    const QString& aiOriginalFilename() const { return FsOriginalFilename; }
    const QString& aiProductName() const { return FsProductName; }
    const QString& aiProductVersion() const { return FsProductVersion; }
    const QString& aiComments() const { return FsComments; }

    // Parts 0 and 1 of the file version joined by ".", part 1 with at least two digits
    // ("6.1.1.10" gives "6.01"); empty when either is empty.
    QString aiVersion() const;
    QString aiRelease() const;   // part 2
    QString aiBuild() const;     // part 3

    // The file's last write; invalid for a file that does not exist.
    QDateTime aiFileDate() const;
    // That date and time in the program's short date and long time formats.
    QString aiFileDateString() const;
    QString aiFileTimeString() const;

private:
    // The file version's parts at the given indexes (from 0) joined by "."; indexes past the last
    // part are left out.
    QString versionPart(std::initializer_list<int> indexes) const;

    QString FsFileName;
    QString FsCompanyName;
    QString FsFileDescription;
    QString FsFileVersion;
    QString FsInternalName;
    QString FsLegalCopyright;
    QString FsLegalTrademarks;
    QString FsOriginalFilename;
    QString FsProductName;
    QString FsProductVersion;
    QString FsComments;
};

} // namespace platform
