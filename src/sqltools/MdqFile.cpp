// The master-detail definition file (".mdq"): three sections of owner, master, table and query, each closed by "#".
#include "sqltools/MdqFile.h"

#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace sqltools {

namespace {

// Decodes the whole buffer only to learn whether the decoder met an invalid sequence; the decoded
// text is thrown away.
bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

} // namespace

MdqLevels MdqFile::parse(const QByteArray& bytes) {
    const platform::TextFile::Content content = platform::TextFile::decode(
        bytes, isUtf8(bytes) ? platform::TextEncoding::Utf8 : platform::TextEncoding::Windows1250);
    const QStringList& lines = content.lines;
    MdqLevels levels;
    qsizetype at = 0;
    // Fills the three levels in order. A level is replaced only after its section is read through
    // its "#", so a short or cut-off file leaves that level and the later ones default, with an
    // empty owner.
    for (MdqLevel& level : levels) {
        if (at + 3 > lines.size())
            break;
        MdqLevel read{lines[at], lines[at + 1], lines[at + 2], QString()};
        at += 3;
        // Every query line, the last one too, gets CR LF appended.
        while (at < lines.size() && lines[at] != QStringLiteral("#"))
            read.query += lines[at++] + QStringLiteral("\r\n");
        if (at >= lines.size())
            break;   // a section without its "#" is not whole
        ++at;
        level = read;
    }
    return levels;
}

std::optional<MdqLevels> MdqFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

QByteArray MdqFile::format(const MdqLevels& levels) {
    QStringList lines;
    for (const MdqLevel& level : levels) {
        lines << level.owner << level.master << level.table;
        const QStringList query = platform::TextFile::splitLines(level.query);
        // An empty query still writes one empty line, so every section has at least one query line
        // before its "#".
        lines << (query.isEmpty() ? QStringList{QString()} : query);
        lines << QStringLiteral("#");
    }
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text.toUtf8();
}

bool MdqFile::write(const QString& path, const MdqLevels& levels) {
    // QSaveFile writes to a temporary file and replaces the target only on commit. A write error
    // makes commit return false and leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(format(levels));
    return file.commit();
}

} // namespace sqltools
