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

// What reading the login data found.
struct LoginDataRead {
    // Set when user, password and alias are all non-empty.
    std::optional<LoginData> data;
    // Why the data could not be read (a store that cannot be read, a value that cannot be
    // deciphered), naming the registry key; empty when nothing went wrong.
    QString failure;
};

// The key under HKEY_CURRENT_USER.
QString loginDataKey();

LoginDataRead ReadLoginData(const platform::RegistryStore& registry);
// False when the registry cannot be written.
bool SaveLoginData(platform::RegistryStore& registry, const QString& AUser, const QString& APassword,
                   const QString& AAlias);
bool SaveLoginData(const QString& AUser, const QString& APassword, const QString& AAlias);
// Leaves the three values in place, empty.
bool ClearLoginData(platform::RegistryStore& registry);
bool ClearLoginData();

} // namespace shell
