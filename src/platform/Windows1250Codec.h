// Converts between text and the Windows-1250 code page that the program's files use when they carry no byte-order mark.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class Windows1250Codec {
public:
    static QString decode(const QByteArray& bytes);

    // Characters the code page cannot hold become '?', as Windows writes them.
    static QByteArray encode(const QString& text);

    static bool canEncode(const QString& text);

    // The conversion of one byte by the built-in table. Bytes the code page leaves undefined
    // (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1 control of the same number, as Windows does,
    // so that every byte survives a round trip.
    static char16_t tableCharacter(unsigned char byte);

    // Whether Qt brings its own converter for the code page (it does when built with ICU).
    static bool qtConverterAvailable();
};

} // namespace platform
