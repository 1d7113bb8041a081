// The password store of MONITOR.INI: one scrambled password per database and user.
#pragma once

#include <QString>

#include <optional>

namespace shell {

// Class operations only. Scrambling is not encryption: it keeps a password from being read at a
// glance in the settings file, nothing more.
class TKript {
public:
    TKript() = delete;

    // DES with a key of 8 characters (blanks around it are ignored); none, without a message,
    // for a key of any other length. Deciphering an empty text gives an empty text; a text that
    // is not a cipher text gives none.
    static std::optional<QString> ADEncryptString(const QString& StringToEncrypt, const QString& Key);
    static std::optional<QString> ADDecryptString(const QString& StringToDencrypt, const QString& Key);

    // Mode "C" of the shared worker: the password upper-cased and padded to 15 characters.
    static QString kriptiraj(const QString& instance, const QString& keyUser, const QString& text);
    // Mode "D": the password upper-cased, without trailing blanks, at most 15 characters.
    static QString deKriptiraj(const QString& instance, const QString& keyUser, const QString& text);

    // The password stored in section "BAZA_" + instance of MONITOR.INI in the program folder for
    // `user`, or empty.
    static QString vzemiGeslo(const QString& instance, const QString& user);
    // Stores the password; "*" leaves the stored value as it is, an empty password empties it.
    // An empty user is stored under `fallbackUser`, or "*****" when that is empty too. False when
    // the settings file could not be written.
    static bool shraniGeslo(const QString& instance, const QString& user, const QString& password,
                            const QString& fallbackUser);

    // The same store in another settings file, for tests and tools.
    static QString vzemiGeslo(const QString& iniPath, const QString& instance, const QString& user);
    static bool shraniGeslo(const QString& iniPath, const QString& instance, const QString& user,
                            const QString& password, const QString& fallbackUser);

private:
    static QString pretvoriGeslo(const QString& instance, const QString& keyUser, const QString& text, QChar mode);
};

} // namespace shell
