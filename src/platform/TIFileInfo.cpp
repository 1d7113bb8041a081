// The version information of a program file.
#include "platform/TIFileInfo.h"

#include "platform/DateTimeFormat.h"

#include <QFileInfo>
#include <QStringList>

namespace platform {

// Delegates to the two-argument form with whatever VersionResource::of finds for the file.
TIFileInfo::TIFileInfo(const QString& AFileName) : TIFileInfo(AFileName, VersionResource::of(AFileName)) {}

TIFileInfo::TIFileInfo(const QString& AFileName, const std::optional<VersionResource>& resource)
    : FsFileName(AFileName) {
    // Each field is paired with its resource name, so both branches below fill the same ten texts
    // in one loop.
    const std::pair<QString*, const char*> values[] = {
        {&FsCompanyName, "CompanyName"},         {&FsFileDescription, "FileDescription"},
        {&FsFileVersion, "FileVersion"},         {&FsInternalName, "InternalName"},
        {&FsLegalCopyright, "LegalCopyright"},   {&FsLegalTrademarks, "LegalTrademarks"},
        {&FsOriginalFilename, "OriginalFilename"}, {&FsProductName, "ProductName"},
        {&FsProductVersion, "ProductVersion"},   {&FsComments, "Comments"},
    };
    if (!resource) {
        for (const auto& [field, name] : values)
            *field = kNoFileInfo;
        return;
    }
    // Without a translation there is no string table to look in.
    const quint32 translation = resource->firstTranslation().value_or(0);
    // The low half is the language and the high half the code page, as firstTranslation packs
    // them. With no translation, 0 gives the key "00", which names no table, so every text comes
    // out empty.
    const QString key = translationKey(quint16(translation & 0xFFFFu), quint16(translation >> 16));
    // A value the table lacks becomes an empty string, not kNoFileInfo.
    for (const auto& [field, name] : values) {
        *field = resource->query(QStringLiteral("\\\\StringFileInfo\\%1\\%2").arg(key, QString::fromLatin1(name)))
                     .value_or(QString());
    }
}

QString TIFileInfo::translationKey(quint16 language, quint16 codePage) {
    // For language 0x0409 and code page 0x04B0 the number is 0x040904B0, written "40904b0" with
    // seven digits, so one "0" makes it "040904b0".
    const quint32 joined = (quint32(language) << 16) | codePage;
    QString key = QString::number(joined, 16);
    if (key.size() < 8)
        key.prepend(u'0');
    return key;
}

QString TIFileInfo::versionPart(std::initializer_list<int> indexes) const {
    if (FsProductVersion == kNoFileInfo)
        return kNoFileInfo;
    const QStringList parts = FsFileVersion.split(u'.');
    QStringList chosen;
    // Indexes are taken in the order given; for a file version "6.1" the index 3 yields an empty
    // string.
    for (const int index : indexes) {
        if (index < parts.size())
            chosen << parts.at(index);
    }
    return chosen.join(u'.');
}

QString TIFileInfo::aiVersion() const {
    const QString major = versionPart({0});
    QString minor = versionPart({1});
    if (major.isEmpty() || minor.isEmpty())
        return {};
    // A minor part "10" stays as it is; only a one-digit part is padded.
    if (minor.size() < 2)
        minor = minor.rightJustified(2, u'0');
    return major + u'.' + minor;
}

QString TIFileInfo::aiRelease() const {
    return versionPart({2});
}

QString TIFileInfo::aiBuild() const {
    return versionPart({3});
}

QDateTime TIFileInfo::aiFileDate() const {
    const QFileInfo file(FsFileName);
    return file.exists() ? file.lastModified() : QDateTime();
}

QString TIFileInfo::aiFileDateString() const {
    const QDateTime date = aiFileDate();
    return date.isValid() ? DateTimeFormat().formatDate(date.date()) : QString();
}

QString TIFileInfo::aiFileTimeString() const {
    const QDateTime date = aiFileDate();
    const DateTimeFormat format;
    return date.isValid() ? format.format(format.timePattern(), date) : QString();
}

} // namespace platform
