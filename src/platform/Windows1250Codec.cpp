// Converts between text and the Windows-1250 code page that the program's files use when they carry no byte-order mark.
#include "platform/Windows1250Codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace platform {

namespace {

// Bytes 0x80..0xFF; below that the code page is ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr const char* kCodecName = "windows-1250";

bool isUndefinedByte(unsigned char byte) {
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

// -1 when the code page has no byte for the character.
int tableByte(char16_t ch) {
    if (ch < 0x80)
        return ch;
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == ch)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

char16_t Windows1250Codec::tableCharacter(unsigned char byte) {
    return byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80];
}

bool Windows1250Codec::qtConverterAvailable() {
    return QStringDecoder(kCodecName).isValid() && QStringEncoder(kCodecName).isValid();
}

QString Windows1250Codec::decode(const QByteArray& bytes) {
    // Qt's converter is preferred, but it knows nothing of the undefined bytes, so a text
    // holding one goes through the table to keep those bytes as Windows does.
    bool hasUndefined = false;
    for (char c : bytes)
        hasUndefined = hasUndefined || isUndefinedByte(static_cast<unsigned char>(c));
    if (!hasUndefined) {
        QStringDecoder decoder(kCodecName);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.append(QChar(tableCharacter(static_cast<unsigned char>(c))));
    return text;
}

QByteArray Windows1250Codec::encode(const QString& text) {
    // The table decides; Qt's converter would write its own substitution byte for what the
    // code page cannot hold, where Windows writes '?'.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const int b = tableByte(ch.unicode());
        bytes.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

bool Windows1250Codec::canEncode(const QString& text) {
    for (QChar ch : text)
        if (tableByte(ch.unicode()) < 0)
            return false;
    return true;
}

} // namespace platform
