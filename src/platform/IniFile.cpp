// An INI file read and written key by key with the semantics of the Windows profile calls.
#include "platform/IniFile.h"

#include "platform/IniDocument.h"
#include "platform/TextFile.h"
#include "platform/Windows1250Codec.h"
#include "platform/WindowsPath.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace platform {

namespace {

// Marks a value that was written escaped. escapeValue adds it and readValue strips it.
const QString kEscapeMarker = QStringLiteral("~~");

struct LoadedFile {
    IniDocument document;
    std::optional<TextEncoding> encoding; // empty when the file did not exist
};

// When TextFile::read gives nothing, the result is an empty document with no encoding. Reads then
// fall back to their defaults, and a write builds the file from scratch.
LoadedFile load(const QString& path) {
    const auto content = TextFile::read(path);
    if (!content)
        return {};
    return {IniDocument(content->lines), content->encoding};
}

bool isUnicode(TextEncoding e) {
    return e == TextEncoding::Utf8Bom || e == TextEncoding::Utf16LeBom || e == TextEncoding::Utf16BeBom;
}

// A Unicode encoding the file had is kept. Otherwise the code page is used unless some character
// in any line cannot be encoded; the lines are joined only for that check. The mkpath result is
// ignored, because a folder that could not be made shows up as a failed write.
bool save(const QString& path, const LoadedFile& file) {
    TextEncoding encoding = TextEncoding::Windows1250;
    if (file.encoding && isUnicode(*file.encoding))
        encoding = *file.encoding;
    else if (!Windows1250Codec::canEncode(file.document.lines().join(QString())))
        encoding = TextEncoding::Utf8Bom;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return TextFile::write(path, file.document.lines(), encoding);
}

QString unescape(const QString& body) {
    QString out;
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c != u'\\' || i + 1 == body.size()) {
            out += c;
            continue;
        }
        const QChar next = body.at(++i);
        if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else
            out += c, out += next;
    }
    return out;
}

// "$1F" and "0x1f" both give 31, and "12" gives 12. An empty string, any other text, or a number
// too large for int gives no value.
std::optional<int> parseInteger(const QString& text) {
    bool ok = false;
    int value = 0;
    if (text.startsWith(u'$'))
        value = text.mid(1).toInt(&ok, 16);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::locate(const QString& name, const WindowsPath& paths) {
    QString p = name;
    p.replace(u'\\', u'/');
    // A name is rooted when, after backslashes become slashes, it starts with '/' or has ':' as
    // its second character. So "C:\x.ini" is rooted, while "app.ini" and "sub\app.ini" are taken
    // under the Windows folder.
    const bool rooted = p.startsWith(u'/') || (p.size() >= 2 && p.at(1) == u':');
    return rooted ? paths.toLocal(name) : paths.toLocal(name, paths.windowsFolder());
}

QString IniFile::escapeValue(const QString& value) {
    // Plain values are written unchanged. Only a line break, or a leading marker, calls for
    // escaping.
    if (!value.contains(u'\r') && !value.contains(u'\n') && !value.startsWith(kEscapeMarker))
        return value;
    QString body = value;
    // Backslashes are doubled first, so that the backslashes added for CR and LF are not doubled
    // again. For example, "a", LF, "b" is written as ~~a\nb.
    body.replace(u'\\', QLatin1String("\\\\"));
    body.replace(u'\r', QLatin1String("\\r"));
    body.replace(u'\n', QLatin1String("\\n"));
    return kEscapeMarker + body;
}

QString IniFile::readValue(const QString& raw) {
    QString value = raw.trimmed();
    // Quotes are removed before the marker is checked, so a value written as "~~..." in quotes is
    // still unescaped. Mismatched quotes, as in "a', stay.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (value.startsWith(kEscapeMarker))
        return unescape(value.mid(kEscapeMarker.size()));
    return value;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    // Loads the file again on every read, so changes made through another object are seen.
    const auto raw = load(path_).document.rawValue(section, key);
    return raw ? readValue(*raw) : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    // The empty default passed to readString makes a missing key fail to parse, which then gives
    // defaultValue.
    return parseInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // The default is turned into 1 or 0 first. A value that does not parse, such as "yes", gives
    // the default and not true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::readSections() const {
    return load(path_).document.sectionNames();
}

QStringList IniFile::readSection(const QString& section) const {
    return load(path_).document.keys(section);
}

QStringList IniFile::readSectionValues(const QString& section) const {
    const IniDocument document = load(path_).document;
    QStringList pairs;
    for (const QString& key : document.keys(section))
        pairs.append(key + u'=' + readValue(document.rawValue(section, key).value_or(QString())));
    return pairs;
}

bool IniFile::sectionExists(const QString& section) const {
    return load(path_).document.hasSection(section);
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return load(path_).document.rawValue(section, key).has_value();
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // The whole file is loaded, changed and saved within this one call. A missing file is created
    // with just this section and key.
    LoadedFile file = load(path_);
    file.document.setRawValue(section, key, escapeValue(value));
    return save(path_, file);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseSection(const QString& section) {
    LoadedFile file = load(path_);
    // Erasing what is not there changes nothing and is no failure.
    return !file.document.removeSection(section) || save(path_, file);
}

bool IniFile::deleteKey(const QString& section, const QString& key) {
    LoadedFile file = load(path_);
    // When the key is absent, nothing is written and the call counts as a success.
    return !file.document.removeKey(section, key) || save(path_, file);
}

} // namespace platform
