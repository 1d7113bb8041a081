// DES in ECB mode over text: the stand-in for the cipher pack's string operations.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

// DES (FIPS 46-3) on 8-byte blocks. Text is enciphered as its Windows-1250 bytes, padded as
// PKCS #5 pads them, and handed back as Base64; deciphering reverses each step.
class DesCipher {
public:
    explicit DesCipher(const std::array<std::uint8_t, 8>& key);

    std::uint64_t encryptBlock(std::uint64_t block) const;
    std::uint64_t decryptBlock(std::uint64_t block) const;

    QString encryptText(const QString& text) const;
    // None when the text is not Base64 of whole blocks with valid padding.
    std::optional<QString> decryptText(const QString& base64) const;

private:
    std::uint64_t crypt(std::uint64_t block, bool decrypt) const;

    std::array<std::uint64_t, 16> subkeys_{};
};

} // namespace platform
