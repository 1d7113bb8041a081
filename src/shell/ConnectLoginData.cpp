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

QString loginDataKey() {
    return QStringLiteral("Software\\WQDSorvane\\KalVendo\\LoginData");
}

std::optional<LoginData> ReadLoginData(const platform::RegistryStore& registry) {
    const auto user = TKript::ADDecryptString(registry.readString(loginDataKey(), kUsername).value_or(QString()), kKey);
    const auto password =
        TKript::ADDecryptString(registry.readString(loginDataKey(), kPassword).value_or(QString()), kKey);
    const QString alias = registry.readString(loginDataKey(), kAlias).value_or(QString());
    if (!user || !password || user->isEmpty() || password->isEmpty() || alias.isEmpty())
        return std::nullopt;
    return LoginData{*user, *password, alias};
}

std::optional<LoginData> ReadLoginData() {
    const platform::RegistryStore registry;
    return ReadLoginData(registry);
}

bool SaveLoginData(platform::RegistryStore& registry, const QString& AUser, const QString& APassword,
                   const QString& AAlias) {
    return registry.writeString(loginDataKey(), kUsername, TKript::ADEncryptString(AUser, kKey).value_or(QString()))
        && registry.writeString(loginDataKey(), kPassword, TKript::ADEncryptString(APassword, kKey).value_or(QString()))
        && registry.writeString(loginDataKey(), kAlias, AAlias);
}

bool SaveLoginData(const QString& AUser, const QString& APassword, const QString& AAlias) {
    platform::RegistryStore registry;
    return SaveLoginData(registry, AUser, APassword, AAlias);
}

bool ClearLoginData(platform::RegistryStore& registry) {
    return registry.writeString(loginDataKey(), kUsername, QString())
        && registry.writeString(loginDataKey(), kPassword, QString())
        && registry.writeString(loginDataKey(), kAlias, QString());
}

bool ClearLoginData() {
    platform::RegistryStore registry;
    return ClearLoginData(registry);
}

} // namespace shell
