// The login data kept in the registry: one user, password and database alias, the first two enciphered.
#pragma once

#include <QString>

#include <optional>

namespace platform {
class RegistryStore;
}

namespace shell {

struct LoginData {
    QString user;       // as it was stored, not upper-cased
    QString password;
    QString alias;
};

// The key under HKEY_CURRENT_USER.
QString loginDataKey();

// The stored login data when user, password and alias are all non-empty; none otherwise, also
// when a value cannot be deciphered.
std::optional<LoginData> ReadLoginData(const platform::RegistryStore& registry);
std::optional<LoginData> ReadLoginData();
// False when the registry cannot be written.
bool SaveLoginData(platform::RegistryStore& registry, const QString& AUser, const QString& APassword,
                   const QString& AAlias);
bool SaveLoginData(const QString& AUser, const QString& APassword, const QString& AAlias);
// Leaves the three values in place, empty.
bool ClearLoginData(platform::RegistryStore& registry);
bool ClearLoginData();

} // namespace shell
