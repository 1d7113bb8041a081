// Scrambles the passwords of the settings file and keeps them per database and user.
#include "shell/TKript.h"

#include "platform/DesCipher.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"
#include "platform/ProgramFolder.h"

#include <array>

namespace shell {

namespace {

// Each position's key character is XORed with the mask character at the same position; from the
// 16th character on, the mask contributes 0.
const QString kMask = QStringLiteral(")K*P+W-B;T=H?Z]");
// Fixed for good: a stored password can only be read back with the same offsets.
constexpr std::array<int, 15> kOffsets{3, -2, 5, -1, 4, -3, 2, -4, 1, -5, 3, -2, 4, -1, 2};

// The settings file used by the overloads that take no path, located in the program folder.
QString monitorIni() {
    return platform::ProgramFolder::filePath(QStringLiteral("MONITOR.INI"));
}

// A scrambled value may begin or end with blanks or quotes and hold line breaks, all of which a
// settings line would lose; quoting keeps the edges and the file's escape keeps the breaks.
QString storedForm(const QString& value) {
    QString escaped = value;
    // A value that already starts with "~~" is escaped and prefixed too, so a leading "~~" in the
    // stored form always means the escaped form. For example, "a\nb" is stored as "~~a\\nb" in
    // quotes, and "~~x" as "~~~~x".
    if (value.contains(u'\r') || value.contains(u'\n') || value.startsWith(QStringLiteral("~~"))) {
        escaped.replace(u'\\', QStringLiteral("\\\\"));
        escaped.replace(u'\r', QStringLiteral("\\r"));
        escaped.replace(u'\n', QStringLiteral("\\n"));
        escaped.prepend(QStringLiteral("~~"));
    }
    return u'"' + escaped + u'"';
}

// The key must be exactly 8 characters after trimming, or the result is nullopt. Only the low byte
// of each character becomes key material.
std::optional<platform::DesCipher> cipherFor(const QString& key) {
    const QString trimmed = key.trimmed();
    if (trimmed.size() != 8)
        return std::nullopt;
    std::array<std::uint8_t, 8> bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(trimmed.at(i).unicode() & 0xFFu);
    return platform::DesCipher(bytes);
}

} // namespace

// Returns nullopt when the key is not usable.
std::optional<QString> TKript::ADEncryptString(const QString& StringToEncrypt, const QString& Key) {
    const auto cipher = cipherFor(Key);
    if (!cipher)
        return std::nullopt;
    return cipher->encryptText(StringToEncrypt);
}

std::optional<QString> TKript::ADDecryptString(const QString& StringToDencrypt, const QString& Key) {
    // Empty input returns an empty string before the key is checked, so even an unusable key
    // succeeds here.
    if (StringToDencrypt.isEmpty())
        return QString();
    const auto cipher = cipherFor(Key);
    if (!cipher)
        return std::nullopt;
    return cipher->decryptText(StringToDencrypt);
}

// Any mode other than 'C' uses the inverse formula and trims trailing blanks. An empty instance
// returns at once, which also avoids a modulo by zero below.
QString TKript::pretvoriGeslo(const QString& instance, const QString& keyUser, const QString& text, QChar mode) {
    if (instance.isEmpty())
        return {};
    QString key;
    // Walks keyUser from its last character to its first, pairing each with an instance character.
    // For example, instance "DB" and keyUser "ABC" give "CBBDAB", from j=3, 2, 1 with j % 2 = 1,
    // 0, 1.
    for (qsizetype j = keyUser.size(); j >= 1; --j) {
        key += keyUser.at(j - 1);
        key += instance.at(j % instance.size());
    }
    QString source = text;
    if (mode == u'C' && !source.isEmpty())
        source = (source.left(15) + QString(15, u' ')).left(15).toUpper();
    // The key is cut to 15 characters and repeated up to 75; an empty key leaves every key code at
    // 0.
    const QString key15 = key.left(15).repeated(5).toUpper();
    if (source.isEmpty())
        return {};

    QString result;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        const ushort keyCode = i < key15.size() ? key15.at(i).unicode() : 0;
        const ushort maskCode = i < kMask.size() ? kMask.at(i).unicode() : 0;
        const int x = keyCode ^ maskCode;
        const int t = kOffsets[static_cast<std::size_t>(position % 15)];
        const int code = source.at(i).unicode();
        // The two formulas undo each other: 'C' adds the offset and then XORs, and 'D' XORs and
        // then subtracts, with the same x and t at each position.
        const int value = mode == u'C' ? ((code + t) ^ x) : ((code ^ x) - t);
        result += QChar(static_cast<char16_t>(value & 0xFFFF));
    }
    if (mode == u'D') {
        // This strips the blank padding added in 'C' mode, and also any trailing blanks the
        // password itself had.
        while (result.endsWith(u' '))
            result.chop(1);
    }
    return result;
}

QString TKript::kriptiraj(const QString& instance, const QString& keyUser, const QString& text) {
    return pretvoriGeslo(instance, keyUser, text, u'C');
}

QString TKript::deKriptiraj(const QString& instance, const QString& keyUser, const QString& text) {
    return pretvoriGeslo(instance, keyUser, text, u'D');
}

QString TKript::vzemiGeslo(const QString& instance, const QString& user) {
    return vzemiGeslo(monitorIni(), instance, user);
}

bool TKript::shraniGeslo(const QString& instance, const QString& user, const QString& password,
                         const QString& fallbackUser) {
    return shraniGeslo(monitorIni(), instance, user, password, fallbackUser);
}

QString TKript::vzemiGeslo(const QString& iniPath, const QString& instance, const QString& user) {
    const QString stored = platform::IniFile(iniPath).readString(QStringLiteral("BAZA_") + instance, user);
    // An absent or empty entry returns an empty string without descrambling.
    if (stored.isEmpty())
        return {};
    return deKriptiraj(instance, user, stored);
}

bool TKript::shraniGeslo(const QString& iniPath, const QString& instance, const QString& user,
                         const QString& password, const QString& fallbackUser) {
    // "*" leaves the stored password as it is and reports success without touching the file.
    if (password == QStringLiteral("*"))
        return true;
    QString key = user;
    // An empty user falls back to fallbackUser, and to "*****" when that is empty too. That name
    // is both the settings key and the scrambling key.
    if (key.isEmpty())
        key = fallbackUser.isEmpty() ? QStringLiteral("*****") : fallbackUser;
    // Scrambled with the name it is stored under, so that reading that name gives it back.
    const QString value = password.isEmpty() ? QString() : storedForm(kriptiraj(instance, key.toUpper(), password));
    // A settings file that keeps a password is its owner's alone.
    if (!value.isEmpty())
        platform::PrivateFile::restrict(iniPath);
    platform::IniFile ini(iniPath);
    // The section name uses the upper-cased instance, and the result is whatever writeString
    // reports.
    return ini.writeString(QStringLiteral("BAZA_") + instance.toUpper(), key, value);
}

} // namespace shell
