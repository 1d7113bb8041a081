// Counting characters in place must agree with decoding, byte for byte, on any text.
#include "engine/builtins/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace engine::builtins {
namespace {

void expectScanAgreesWithDecoding(const std::string& text) {
    const Utf8Scan scan = scanUtf8(text);
    const std::u32string decoded = decodeUtf8(text);
    ASSERT_EQ(scan.characters, decoded.size()) << "in a text of " << text.size() << " bytes";
    // Well formed: decoding and encoding again gives the same bytes, so that cutting in place
    // gives what cutting the decoded text gives.
    if (scan.wellFormed) {
        ASSERT_EQ(encodeUtf8(decoded), text);
        for (std::size_t i = 0; i <= decoded.size(); ++i) {
            const std::size_t offset = utf8Offset(text, i);
            ASSERT_EQ(offset, encodeUtf8(decoded.substr(0, i)).size());
            ASSERT_EQ(utf8Count(text, offset), i);
        }
    }
    EXPECT_EQ(scan.ascii, std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST(Utf8Test, ScanCountsAsDecodingDoesOnWellFormedAndBrokenText) {
    const std::string cases[] = {
        "", "a", "plain ASCII text longer than one word of eight", "č", "čšž", "dokument za skladišče in različico 2024",
        "€ and 𝄞 mixed with ASCII text running past sixteen bytes", std::string("\x80"), std::string("a\xC3"),
        std::string("\xC3\xA9\xC3"), std::string("\xE2\x82"), std::string("\xF0\x9D\x84"), std::string("\xC0\x80 overlong"),
        std::string("\xC1\xBF"), std::string("\xF8\x88\x80\x80\x80"), std::string("\xFF\xFE text after bad bytes"),
        std::string("text then a lone continuation \xA9 in the middle of words"),
        std::string("\xE2\x82\xAC\xE2\x82 cut euro then more ASCII text"), std::string("12345678\xC3\xA9"),
        std::string("1234567\xC3\xA9"), std::string("123456\xE2\x82\xAC"), std::string("12345\xF0\x9D\x84\x9E"),
        std::string("1234567\xC3 and a plain word after the cut"), std::string("123456\xE2\x82 and plain words after"),
    };
    for (const auto& text : cases) expectScanAgreesWithDecoding(text);
}

TEST(Utf8Test, ScanAgreesWithDecodingOnRandomBytes) {
    std::mt19937 random(38);
    const std::string pieces[] = {"a", "Z", " plain words ", "č", "€", "𝄞", "\x80", "\xC3", "\xE2\x82", "\xF0", "\xC0", "\xFF", "\xBF"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Mostly whole characters, so that the long ASCII stretches and the word joins are met too.
            const auto pick = random() % 100;
            text += pick < 60 ? pieces[pick % 3] : pick < 90 ? pieces[3 + pick % 3] : pieces[6 + pick % 7];
        }
        expectScanAgreesWithDecoding(text);
    }
}

} // namespace
} // namespace engine::builtins
