// Tests of the Windows-1250 conversion: the built-in table, Qt's converter and what the code page cannot hold.
#include "platform/Windows1250Codec.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

using platform::Windows1250Codec;

TEST(Windows1250Codec, DecodesSlovenianLettersAndEuro) {
    const QByteArray bytes("\xC8\x8A\x8E\xE8\x9A\x9E\x80", 7);
    EXPECT_EQ(Windows1250Codec::decode(bytes), QString::fromUtf8("ČŠŽčšž€"));
}

TEST(Windows1250Codec, TableAgreesWithQtConverterOnEveryDefinedByte) {
    if (!Windows1250Codec::qtConverterAvailable())
        GTEST_SKIP() << "Qt has no windows-1250 converter in this build";
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98)
            continue;
        QStringDecoder decoder("windows-1250");
        const QString viaQt = decoder.decode(QByteArray(1, static_cast<char>(b)));
        ASSERT_EQ(viaQt.size(), 1) << "byte " << b;
        EXPECT_EQ(viaQt.at(0).unicode(), Windows1250Codec::tableCharacter(static_cast<unsigned char>(b))) << "byte " << b;
    }
}

TEST(Windows1250Codec, EveryByteSurvivesRoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(Windows1250Codec::encode(Windows1250Codec::decode(all)), all);
}

TEST(Windows1250Codec, CharacterOutsideCodePageIsWrittenAsQuestionMark) {
    const QString text = QString::fromUtf8("a€Жb");
    EXPECT_FALSE(Windows1250Codec::canEncode(text));
    EXPECT_EQ(Windows1250Codec::encode(text), QByteArray("a\x80?b"));
    EXPECT_TRUE(Windows1250Codec::canEncode(QString::fromUtf8("Ščž €")));
}
