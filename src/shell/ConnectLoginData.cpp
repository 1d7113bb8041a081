// Reads, writes and blanks the registry login data.
#include "shell/ConnectLoginData.h"

#include "platform/RegistryStore.h"
#include "shell/TKript.h"

namespace shell {

namespace {

const QString kKey = QStringLiteral("q7TzWmKa");
const QString kUsername = QStringLiteral("Username");
const QString kPassword = QStringLiteral("Password");
const QString kAlias = QStringLiteral("Alias");

} // namespace

// The path is relative to HKEY_CURRENT_USER, the hive that failureText names in front of it, and
// all three values live under this one key.
QString loginDataKey() {
    return QStringLiteral("Software\\WQDSorvane\\KalVendo\\LoginData");
}

namespace {

QString failureText(const QString& reason) {
    return QStringLiteral("The saved login data under HKEY_CURRENT_USER\\%1 cannot be read: %2.")
        .arg(loginDataKey(), reason);
}

// The deciphered value, or none when the stored text is no cipher text of the key.
std::optional<QString> deciphered(const platform::RegistryStore& registry, const QString& name) {
    return TKript::ADDecryptString(registry.readString(loginDataKey(), name).value_or(QString()), kKey);
}

} // namespace

// A store that cannot be read is reported before any value is touched, so a failure names the
// store and never a single value.
LoginDataRead ReadLoginData(const platform::RegistryStore& registry) {
    if (const QString failure = registry.readFailure(); !failure.isEmpty())
        return {std::nullopt, failureText(failure)};
    const std::optional<QString> user = deciphered(registry, kUsername);
    const std::optional<QString> password = deciphered(registry, kPassword);
    // Username is checked before Password, so when neither can be deciphered the failure names
    // Username only.
    for (const auto& [value, name] : {std::pair{&user, kUsername}, std::pair{&password, kPassword}}) {
        if (!value->has_value())
            return {std::nullopt, failureText(QStringLiteral("the value \"%1\" cannot be deciphered").arg(name))};
    }
    // The alias is stored as plain text, so it is read directly rather than deciphered.
    const QString alias = registry.readString(loginDataKey(), kAlias).value_or(QString());
    // Cleared data (three empty values) yields an empty result with no failure, so the caller sees
    // "nothing saved" rather than an error.
    if (user->isEmpty() || password->isEmpty() || alias.isEmpty())
        return {};
    return {LoginData{*user, *password, alias}, {}};
}

bool SaveLoginData(platform::RegistryStore& registry, const QString& AUser, const QString& APassword,
                   const QString& AAlias) {
    // The && chain stops at the first failing write, so a failure can leave the earlier values
    // rewritten and the later ones as they were.
    return registry.writeString(loginDataKey(), kUsername, TKript::ADEncryptString(AUser, kKey).value_or(QString()))
        && registry.writeString(loginDataKey(), kPassword, TKript::ADEncryptString(APassword, kKey).value_or(QString()))
        && registry.writeString(loginDataKey(), kAlias, AAlias);
}

// Convenience form that opens its own store for this one call.
bool SaveLoginData(const QString& AUser, const QString& APassword, const QString& AAlias) {
    platform::RegistryStore registry;
    return SaveLoginData(registry, AUser, APassword, AAlias);
}

bool ClearLoginData(platform::RegistryStore& registry) {
    // The values are blanked, not deleted, and ReadLoginData later reads the empty strings as "no
    // data".
    return registry.writeString(loginDataKey(), kUsername, QString())
        && registry.writeString(loginDataKey(), kPassword, QString())
        && registry.writeString(loginDataKey(), kAlias, QString());
}

bool ClearLoginData() {
    platform::RegistryStore registry;
    return ClearLoginData(registry);
}

} // namespace shell
