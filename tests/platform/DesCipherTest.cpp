// Tests of the DES stand-in against published test vectors, and of its text form.
#include "platform/DesCipher.h"

#include <gtest/gtest.h>

namespace {

// The key bytes are taken with the most significant byte first: 0x133457799BBCDFF1 gives key[0] =
// 0x13 and key[7] = 0xF1.
std::array<std::uint8_t, 8> keyOf(std::uint64_t bits) {
    std::array<std::uint8_t, 8> key{};
    for (int i = 0; i < 8; ++i)
        key[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    return key;
}

TEST(DesCipherTest, MatchesPublishedVectors) {
    struct Vector {
        std::uint64_t key, plain, cipher;
    };
    const Vector vectors[] = {
        {0x133457799BBCDFF1ull, 0x0123456789ABCDEFull, 0x85E813540F0AB405ull},
        {0x0E329232EA6D0D73ull, 0x8787878787878787ull, 0x0000000000000000ull},
        {0x0123456789ABCDEFull, 0x4E6F772069732074ull, 0x3FA40E8A984D4815ull},
    };
    // Each row holds a key, a plain block and a cipher block as 64-bit numbers, and each row is
    // checked in both directions.
    for (const Vector& v : vectors) {
        const platform::DesCipher des(keyOf(v.key));
        EXPECT_EQ(des.encryptBlock(v.plain), v.cipher) << std::hex << v.key;
        EXPECT_EQ(des.decryptBlock(v.cipher), v.plain) << std::hex << v.key;
    }
}

TEST(DesCipherTest, TextRoundTripsWithPaddingOfWholeBlocks) {
    const platform::DesCipher des(keyOf(0x7137547A576D4B61ull));
    // The texts are empty, exactly eight ASCII bytes, and non-ASCII text, so padding is checked
    // with no data, with a full block, and with multibyte characters.
    for (const QString& text : {QString(), QStringLiteral("abcdefgh"), QStringLiteral("Šumnik čž 1")}) {
        const QString cipher = des.encryptText(text);
        EXPECT_EQ(QByteArray::fromBase64(cipher.toLatin1()).size() % 8, 0);
        EXPECT_EQ(des.decryptText(cipher), text);
    }
    // Four Base64 characters decode to three bytes, which is not a whole block, so the text is
    // refused.
    EXPECT_FALSE(des.decryptText(QStringLiteral("AAAA")).has_value());
}

} // namespace
