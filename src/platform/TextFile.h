// Reads and writes text files the way the program's Windows class library does: byte-order marks, Windows-1250, any line end.
#pragma once

#include "platform/TextEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class TextFile {
public:
    // How far a write goes before it returns. Either way the file is written aside and renamed
    // over the old one, so a failed write never leaves half a file.
    enum class Durability {
        OnDisk,      // synced to the disk first: settings and what the user wrote
        Replaceable, // handed to the system: a file made again from the database whenever asked
    };

    struct Content {
        QStringList lines;
        TextEncoding encoding; // what the file was found to be, so that a rewrite can keep it
    };

    // The text as the file holds it, line ends included, for editors that must write back
    // exactly what they read.
    struct Text {
        QString text;
        TextEncoding encoding;
    };

    // A file without a byte-order mark is read in `fallback` (Windows-1250 unless the settings
    // say otherwise). Empty when the file cannot be opened.
    static std::optional<Content> read(const QString& path,
                                       TextEncoding fallback = TextEncoding::Windows1250);

    static Content decode(const QByteArray& bytes, TextEncoding fallback = TextEncoding::Windows1250);

    static std::optional<Text> readText(const QString& path,
                                        TextEncoding fallback = TextEncoding::Windows1250);
    static Text decodeText(const QByteArray& bytes, TextEncoding fallback = TextEncoding::Windows1250);

    // CR LF, LF and a lone CR each end a line; a line end at the very end opens no further line.
    static QStringList splitLines(const QString& text);

    // Lines are written each followed by CR LF. False when the file cannot be written.
    static bool write(const QString& path, const QStringList& lines,
                      TextEncoding encoding = TextEncoding::Windows1250,
                      Durability durability = Durability::OnDisk);

    // The text as it stands, without adding line ends.
    static bool writeText(const QString& path, const QString& text,
                          TextEncoding encoding = TextEncoding::Windows1250,
                          Durability durability = Durability::OnDisk);

    static QByteArray encode(const QString& text, TextEncoding encoding);

    // `wanted`, unless it is Windows-1250 and the text holds a character the code page has not:
    // then UTF-8 with a byte-order mark, so that nothing typed is lost.
    static TextEncoding encodingToHold(const QString& text, TextEncoding wanted);
};

} // namespace platform
