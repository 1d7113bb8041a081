// A file's version resource: the program's own compiled-in one, translations and text values by query path.
#include "platform/VersionResource.h"

#include "platform/ProgramVersion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace platform {

std::optional<VersionResource> VersionResource::of(const QString& fileName) {
    // Without an application object there is no program path to compare with, so none is returned.
    if (!QCoreApplication::instance() || fileName.isEmpty())
        return std::nullopt;
    // canonicalFilePath is empty for a file that does not exist and resolves links, so a link to
    // the program still gets its resource.
    const QString file = QFileInfo(fileName).canonicalFilePath();
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (file.isEmpty() || file != own)
        return std::nullopt;
    return program();
}

VersionResource VersionResource::program() {
    namespace v = program_version;
    VersionResource resource;
    resource.addTranslation(v::kLanguage, v::kCodePage);
    // Each number is padded to four lower-case hex digits, language first; 0x0409 and 0x04B0 give
    // "040904b0".
    const QString key = QStringLiteral("%1%2")
                            .arg(v::kLanguage, 4, 16, QLatin1Char('0'))
                            .arg(v::kCodePage, 4, 16, QLatin1Char('0'));
    const std::pair<const char*, const char16_t*> values[] = {
        {"CompanyName", v::kCompanyName},         {"FileDescription", v::kFileDescription},
        {"FileVersion", v::kFileVersion},         {"InternalName", v::kInternalName},
        {"LegalCopyright", v::kLegalCopyright},   {"LegalTrademarks", v::kLegalTrademarks},
        {"OriginalFilename", v::kOriginalFilename}, {"ProductName", v::kProductName},
        {"ProductVersion", v::kProductVersion},   {"Comments", v::kComments},
    };
    for (const auto& [name, value] : values)
        resource.setString(key, QString::fromLatin1(name), QString::fromUtf16(value));
    return resource;
}

void VersionResource::addTranslation(quint16 language, quint16 codePage) {
    // Packed with the language in the low half, the reverse of the key text, where the language
    // comes first.
    translations_.push_back(quint32(language) | (quint32(codePage) << 16));
}

void VersionResource::setString(const QString& key, const QString& name, const QString& value) {
    // Stored under the normalised path, so query finds it with any case or doubled separators.
    strings_[normalised(QStringLiteral("\\StringFileInfo\\") + key + u'\\' + name)] = value;
}

std::optional<quint32> VersionResource::firstTranslation() const {
    if (translations_.empty())
        return std::nullopt;
    return translations_.front();
}

std::optional<QString> VersionResource::query(const QString& path) const {
    const auto it = strings_.find(normalised(path));
    if (it == strings_.end())
        return std::nullopt;
    return it->second;
}

QString VersionResource::normalised(const QString& path) {
    // Empty parts are dropped, so leading and doubled backslashes vanish:
    // "\\StringFileInfo\040904B0\\Comments" becomes "stringfileinfo\040904b0\comments".
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\').toLower();
}

} // namespace platform
