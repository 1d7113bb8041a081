// Reads and writes text files the way the program's Windows class library does: byte-order marks, Windows-1250, any line end.
#include "platform/TextFile.h"

#include "platform/FileReplacement.h"
#include "platform/Windows1250Codec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

QString decodeWith(QStringConverter::Encoding encoding, const QByteArray& bytes) {
    // The mark has been cut off already; a decoder must not look for another one.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

// The marks are tested before the fallback is looked at, so a marked file is always read by its
// mark, whatever the settings say.
TextFile::Text TextFile::decodeText(const QByteArray& bytes, TextEncoding fallback) {
    if (bytes.startsWith(kUtf8Bom))
        return {decodeWith(QStringConverter::Utf8, bytes.mid(3)), TextEncoding::Utf8Bom};
    if (bytes.startsWith(kUtf16LeBom))
        return {decodeWith(QStringConverter::Utf16LE, bytes.mid(2)), TextEncoding::Utf16LeBom};
    if (bytes.startsWith(kUtf16BeBom))
        return {decodeWith(QStringConverter::Utf16BE, bytes.mid(2)), TextEncoding::Utf16BeBom};

    // Without a mark the fallback decides, and the encoding reported is the unmarked one: a
    // Utf8Bom fallback reads as UTF-8 and reports Utf8, so a rewrite adds no mark the file lacked.
    switch (fallback) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
        return {decodeWith(QStringConverter::Utf8, bytes), TextEncoding::Utf8};
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16LeBom:
        return {decodeWith(QStringConverter::Utf16LE, bytes), TextEncoding::Utf16Le};
    // UTF-16 big-endian without a mark is not read as such; that fallback, like Windows-1250,
    // decodes through the code page.
    case TextEncoding::Utf16BeBom:
    case TextEncoding::Windows1250:
        break;
    }
    return {Windows1250Codec::decode(bytes), TextEncoding::Windows1250};
}

TextFile::Content TextFile::decode(const QByteArray& bytes, TextEncoding fallback) {
    Text decoded = decodeText(bytes, fallback);
    return {splitLines(decoded.text), decoded.encoding};
}

std::optional<TextFile::Text> TextFile::readText(const QString& path, TextEncoding fallback) {
    QFile file(path);
    // Only a failed open gives none; an empty file yields empty text with the fallback's unmarked
    // encoding.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeText(file.readAll(), fallback);
}

std::optional<TextFile::Content> TextFile::read(const QString& path, TextEncoding fallback) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll(), fallback);
}

QStringList TextFile::splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF is one line end, so the LF is skipped: "a\r\nb\rc\n" gives
        // "a", "b", "c", while "a\n\nb" gives "a", "", "b".
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text left after the last line end forms a final line; an empty text gives no lines at all.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray TextFile::encode(const QString& text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Windows1250:
        return Windows1250Codec::encode(text);
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return kUtf8Bom + text.toUtf8();
    case TextEncoding::Utf16LeBom:
        return kUtf16LeBom + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case TextEncoding::Utf16BeBom:
        return kUtf16BeBom + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    case TextEncoding::Utf16Le:
        return QStringEncoder(QStringConverter::Utf16LE).encode(text);
    }
    // Reached only for a value outside the enumeration, giving no bytes.
    return {};
}

TextEncoding TextFile::encodingToHold(const QString& text, TextEncoding wanted) {
    // Only Windows-1250 is checked; any other wanted encoding is returned unchanged.
    if (wanted != TextEncoding::Windows1250 || Windows1250Codec::canEncode(text))
        return wanted;
    return TextEncoding::Utf8Bom;
}

bool TextFile::writeText(const QString& path, const QString& text, TextEncoding encoding, Durability durability) {
    const QByteArray bytes = encode(text, encoding);
    // Replaceable files go through FileReplacement::replace and skip the QSaveFile path below.
    if (durability == Durability::Replaceable)
        return FileReplacement::replace(path, bytes);
    // Written aside, synced and renamed, so that neither a failed write nor a power cut leaves
    // half a settings file.
    QSaveFile file(path);
    // Lets QSaveFile write straight into the target when no temporary file can be made beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Returning before commit leaves the old file in place, since QSaveFile drops uncommitted
    // writes.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool TextFile::write(const QString& path, const QStringList& lines, TextEncoding encoding, Durability durability) {
    QString text;
    for (const QString& line : lines) {
        // The last line is followed by CR LF too, so splitLines gives back the same list: "a", "b"
        // becomes "a\r\nb\r\n" and splits to "a", "b".
        text += line;
        text += QLatin1String("\r\n");
    }
    return writeText(path, text, encoding, durability);
}

} // namespace platform

